// Light overlays against values worked out by hand on small images: the
// colour adjustments, the light border family's two passes, light leaks,
// window light, glow, laser and spot; threads, in place, failing buffers and
// progress for every driver.
#include "tests/engine/operators/structure_texture_test_util.h"

#include "engine/operators/structure/mp_structure_light.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using optest::At;
using optest::Image;
using structtex::Pattern;
using structtex::Texture;

// White texels [u0, u1] x [v0, v1] of a black w x h texture, malloc'ed.
unsigned char* DrawLightBlock(int w, int h, int u0, int v0, int u1, int v1)
{
    unsigned char* data = static_cast<unsigned char*>(std::calloc(size_t(w) * size_t(h) * 3, 1));
    for (int v = v0; v <= v1; ++v)
        for (int u = u0; u <= u1; ++u)
            std::memset(data + (size_t(v) * size_t(w) + size_t(u)) * 3, 255, 3);
    return data;
}

// Rows of the light border family with a flat mask spline of value m.
MP_Params LightBorderParams(float k, float aura, float m = 1.0f)
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.p[0][0] = 0.0f;  // first slot
    p.p[1][0] = 0.0f;  // S = 1
    p.p[2][0] = 0.0f;  // unturned
    p.p[3][0] = k;
    p.p[4][0] = aura;
    p.p[5][0] = 0.5f;  // no hue shift
    p.p[6][0] = 0.5f;  // no saturation offset
    optest::SetCurve(&p, 7, m, m);
    p.p[8][0] = 0;
    p.p[8][1] = 100;
    return p;
}

struct SLightDriverCase
{
    const char* kernel;
    int slot;
    int tw, th;
};

const SLightDriverCase kLightBorderFamily[] = {
    {"MP_calcPixelLightBorder", 630, 1000, 1000},
    {"MP_calcPixelBokehGlow", 1200, 1024, 1024},
    {"MP_calcPixelNeonLights", 1230, 1024, 1024},
};

class StructureLight : public structtex::TextureTest
{
protected:
    void PutLightTexel(int slot, int w, int h, int u, int v) { PutLightBlock(slot, w, h, u, v, u, v); }
    void PutLightBlock(int slot, int w, int h, int u0, int v0, int u1, int v1)
    {
        MP_UI_SetImageSlot(slot, w, h, DrawLightBlock(w, h, u0, v0, u1, v1), 3);
        m_slots.insert(slot);
    }
};

// Pixels where a and b differ.
std::vector<std::pair<int, int>> LightDiff(const Image& a, const Image& b, int w, int h, int above = 0)
{
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(At(a, w, x, y, c)) - int(At(b, w, x, y, c))) > above) {
                    lit.emplace_back(x, y);
                    break;
                }
    return lit;
}

// The light of one channel: E = q X^e + (1 - q) X + q, mixed by w, at most 1.
double LightRef(double X, double q, double e, double w)
{
    const double E = q * std::pow(X, e) + (1 - q) * X + q;
    return std::min(1.0, (1 - w) * X + E * w);
}

// ---- Colour adjustments ------------------------------------------------------------

TEST_F(StructureLight, ColourAdjustmentsOfGreyAndColours)
{
    // Grey: saturation 0 is raised to the floor 0.001 (compact: as a factor,
    // sector: as the delta 0.001).
    for (float v : {0.05f, 0.3f, 0.99607843f, 1.0f}) {
        SCOPED_TRACE(v);
        float c[3], s[3];
        MP_LightCompactHSV(v, v, v, 0.0f, 0.0f, c);
        MP_LightSectorHSV(v, v, v, 0.0f, 0.0f, s);
        EXPECT_FLOAT_EQ(c[0], v);
        EXPECT_NEAR(c[1], v * 0.999f, 1e-6);
        EXPECT_NEAR(c[2], v * 0.999f, 1e-6);
        EXPECT_FLOAT_EQ(s[0], v);
        EXPECT_NEAR(s[1], v - 0.001f, 1e-6);
        EXPECT_NEAR(s[2], v - 0.001f, 1e-6);
    }
    struct Case
    {
        float in[3];
        float h, sigma;
        float out[3];
    };
    const Case cases[] = {
        {{0.8f, 0.4f, 0.2f}, 0.0f, 0.0f, {0.8f, 0.4f, 0.2f}},
        {{0.2f, 0.5f, 0.9f}, 0.0f, 0.0f, {0.2f, 0.5f, 0.9f}},
        {{1.0f, 0.0f, 0.0f}, 1.0f / 3.0f, 0.0f, {0.0f, 1.0f, 0.0f}},  // a third turn: red to green
        {{0.0f, 0.0f, 0.6f}, -1.0f / 3.0f, 0.0f, {0.0f, 0.6f, 0.0f}},
        {{0.8f, 0.4f, 0.4f}, 0.0f, -1.0f, {0.8f, 0.7992f, 0.7992f}},  // saturation down to the floor
        // Raised: to full saturation, then back towards the glow by its mean 0.2.
        {{0.4f, 0.1f, 0.1f}, 0.0f, 1.0f, {0.4f, 0.02f, 0.02f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in[0] << " " << c.in[1] << " " << c.in[2] << " h " << c.h << " s " << c.sigma);
        float a[3], b[3];
        MP_LightCompactHSV(c.in[0], c.in[1], c.in[2], c.h, c.sigma, a);
        MP_LightSectorHSV(c.in[0], c.in[1], c.in[2], c.h, c.sigma, b);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(a[k], c.out[k], 2e-4) << k;
            EXPECT_NEAR(b[k], c.out[k], 2e-4) << k;
        }
    }
}

// ---- The light border family ----------------------------------------------------------

TEST_F(StructureLight, EmptySlotAndRefusedSlotsLeaveTheDestination)
{
    const Image img = structtex::DetailImage(9, 7);
    for (const SLightDriverCase& d : kLightBorderFamily) {
        SCOPED_TRACE(d.kernel);
        for (structtex::Hostile h : structtex::kHostile) {
            SCOPED_TRACE(structtex::HostileName(h));
            switch (h) {
            case structtex::Hostile::Empty: Empty(d.slot); break;
            case structtex::Hostile::OneByOne: PutRaw(d.slot, 1, 1, 3); break;
            case structtex::Hostile::Rgb48: PutRaw(d.slot, d.tw, d.th, 6); break;
            case structtex::Hostile::RowShort: PutRaw(d.slot, d.tw, d.th - 1, 3); break;
            }
            EXPECT_EQ(optest::RunOp(d.kernel, 9, 7, img, LightBorderParams(0.75f, 0.5f), -1), Image(img.size(), 7));
            Image inplace = img;
            MP_Params p = LightBorderParams(0.75f, 0.5f);
            EXPECT_EQ(MP_ExecuteKernelCPU(d.kernel, 9, 7, inplace.data(), inplace.data(), 6, 6, &p, -1, 0, 0), -1);
            EXPECT_EQ(inplace, img);
        }
    }
}

TEST_F(StructureLight, BorderFamilyPlacesTurnsAndAddsTheTexel)
{
    // 10 x 10 image, S = 1: pixel (x, y) reads texel (100 x, 100 y) of a
    // 1000-texture (the 1024 ones: 102.4 x). A white texel adds 65280 / 65535 to
    // black, not white; the compact adjustment keeps 0.999 of it in green and blue.
    const int w = 10, h = 10;
    const Image black = optest::Grey(w, h, 0);
    struct Case
    {
        const char* what;
        int u, v;       // texel (1000 scale)
        float angle;    // "Winkel"
        int x, y;       // lit pixel
    };
    const Case cases[] = {
        {"unturned", 500, 300, 0.0f, 5, 3},
        {"near the corner", 100, 800, 0.0f, 1, 8},
        {"right of the centre turned by 90 degrees clockwise: below it", 700, 500, 0.25f, 5, 7},
        {"below the centre turned by 90 degrees clockwise: left of it", 500, 700, 0.25f, 3, 5},
        {"half a turn", 700, 500, 0.5f, 3, 5},
    };
    for (const SLightDriverCase& d : kLightBorderFamily) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(d.kernel) + " " + c.what);
            PutLightTexel(d.slot, d.tw, d.th, c.u * d.tw / 1000, c.v * d.th / 1000);
            MP_Params p = LightBorderParams(1.0f, 0.0f);
            p.p[2][0] = c.angle;
            const Image out = optest::RunOp(d.kernel, w, h, black, p);
            const auto lit = LightDiff(out, black, w, h);
            if (d.tw != 1000) {
                // 1024 textures: pixel x reads 102.4 x, near the texel's pixel.
                for (const auto& px : lit) {
                    EXPECT_LE(std::abs(px.first - c.x), 1);
                    EXPECT_LE(std::abs(px.second - c.y), 1);
                }
                continue;
            }
            ASSERT_EQ(lit.size(), 1u);
            EXPECT_EQ(lit[0], std::make_pair(c.x, c.y));
            // The warp samples the texel bilinearly (and zooms by 0.9995), so
            // a single texel keeps most of its 65280; green and blue keep 0.999 of red.
            const int r = At(out, w, c.x, c.y, 0), g = At(out, w, c.x, c.y, 1);
            EXPECT_GT(r, 40000);
            EXPECT_LE(r, 65280);
            EXPECT_NEAR(g, r * 0.999, 2);
        }
    }
}

TEST_F(StructureLight, BorderFamilySizeStretchesOverExactlyTheImage)
{
    // "Größe" at its minimum: the corner texels (1, 1) and (tw - 2, th - 2) of
    // a texture land in the image's corners (1, 1) and (w - 2, h - 2) when
    // the texture is stretched over exactly the image (tw = 100 (w - 1) ...).
    // Checked as the columns that the light reaches on a flat white texture:
    // all but column 0 (tx = 0 is not placed) at S = 1, and the crop at the
    // largest S keeps the light symmetric.
    const int w = 12, h = 8;
    const Image grey = optest::Grey(w, h, 20000);
    for (const SLightDriverCase& d : kLightBorderFamily) {
        SCOPED_TRACE(d.kernel);
        PutTexture(d.slot, d.tw, d.th, Texture{Pattern::Flat, 255, 255, 255});
        const Image out = optest::RunOp(d.kernel, w, h, grey, LightBorderParams(0.5f, 0.0f));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                SCOPED_TRACE(testing::Message() << x << ", " << y);
                if (x == 0) {
                    EXPECT_NEAR(At(out, w, x, y), 20000, 1);
                    continue;
                }
                const double X = 20000 / 65535.0, q = 65280 / 65535.0 * 0.5;
                EXPECT_NEAR(At(out, w, x, y), 65535 * LightRef(X, q, 0.5 * 1.2 + 1, 1.0), 2);
            }
        // A white texel adds 65280 / 65535 to black, not white.
        const Image white = optest::RunOp(d.kernel, w, h, optest::Grey(w, h, 0), LightBorderParams(1.0f, 0.0f));
        for (int x = 1; x < w; ++x) {
            EXPECT_NEAR(At(white, w, x, h / 2, 0), 65280, 1) << x;
            EXPECT_NEAR(At(white, w, x, h / 2, 1), 65280 * 0.999, 2) << x;
        }
        // A centred disc: at the largest size the crop is symmetric (a shift
        // by one pixel would move the disc's edge by thousands).
        PutTexture(d.slot, d.tw, d.th, Texture{Pattern::Disc, 200, 200, 200});
        MP_Params p = LightBorderParams(0.5f, 0.0f);
        p.p[1][0] = 1.0f;
        const Image big = optest::RunOp(d.kernel, 41, 41, optest::Grey(41, 41, 0), p);
        for (int y = 1; y < 41; ++y)
            for (int x = 1; x < 41; ++x)
                EXPECT_NEAR(At(big, 41, x, y), At(big, 41, 41 - x, y), 800) << x << ", " << y;
    }
}

TEST_F(StructureLight, ZeroGlowAuraAndMaskCases)
{
    const int w = 60, h = 60;
    const Image img = structtex::DetailImage(w, h);
    const SLightDriverCase& d = kLightBorderFamily[0];
    // Zero glow: (1 - w) X + w X, within float rounding, whatever the mask.
    PutTexture(d.slot, d.tw, d.th, Texture{Pattern::Flat, 0, 0, 0});
    for (float m : {0.0f, 0.35f, 1.0f}) {
        const Image out = optest::RunOp(d.kernel, w, h, img, LightBorderParams(0.8f, 0.9f, m));
        for (size_t i = 0; i < img.size(); ++i)
            ASSERT_NEAR(out[i], img[i], 2) << m << " " << i;
    }
    // Flat grey texture on a grey image: the light pass worked by hand; aura
    // 0 adds nothing more; with aura the second pass adds a * q again on the
    // unblurred glow (the layer is flat) .
    PutTexture(d.slot, d.tw, d.th, Texture{Pattern::Flat, 128, 128, 128});
    const Image grey = optest::Grey(w, h, 30000);
    const double X = 30000 / 65535.0, v = 128 * 256 / 65535.0, k = 0.6, e = 0.6 * 1.2 + 1;
    const double m = 0.7;
    for (float aura : {0.0f, 0.2f}) {
        SCOPED_TRACE(aura);
        const Image out = optest::RunOp(d.kernel, w, h, grey, LightBorderParams(0.6f, aura, m));
        const double first[3] = {LightRef(X, v * k, e, m), LightRef(X, v * 0.999 * k, e, m),
                                 LightRef(X, v * 0.999 * k, e, m)};
        for (int c = 0; c < 3; ++c) {
            const double a = aura * 3.0, qa = (c == 0 ? v : v * 0.999) * a;
            // The second pass reads the mask at the first pass's luminance.
            const double lum = 0.299 * first[0] + 0.587 * first[1] + 0.114 * first[2];
            (void)lum;  // flat mask: the same weight
            const double want = aura == 0.0f ? first[c] : LightRef(first[c], qa, e, m);
            // Away from the edges, where the blur sees the unlit column 0.
            EXPECT_NEAR(At(out, w, 30, 30, c), 65535 * want, 3) << c;
        }
    }
}

TEST_F(StructureLight, LuminanceAboveOneReadsTheLastMaskEntry)
{
    // Weights summing above 1 lift the mask index past 65535: it reads the
    // last entry (1 here), not a wrapped one near the curve's dark end.
    const int w = 6, h = 6;
    const SLightDriverCase& d = kLightBorderFamily[0];
    PutTexture(d.slot, d.tw, d.th, Texture{Pattern::Flat, 255, 255, 255});
    MP_Params p = LightBorderParams(1.0f, 0.0f);
    optest::SetCurve(&p, 7, 0.0f, 1.0f);
    p.lumr = 1.0f;
    p.lumg = 1.0f;
    p.lumb = 0.0f;
    Image img = optest::Grey(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(img, w, x, y, 65535, 1000, 0);  // luminance 66535 / 65535
    const Image out = optest::RunOp(d.kernel, w, h, img, p);
    // The curve's last entry is about 0.99; the wrapped index 999 would read 0.015.
    EXPECT_GT(At(out, w, 3, 3, 2), 64000);
    EXPECT_LE(At(out, w, 3, 3, 2), 65215);
    EXPECT_GT(At(out, w, 3, 3, 1), 64000);
}

TEST_F(StructureLight, AuraBelowFourPixelsLeavesTheGlowUnblurred)
{
    // One white texel lights one pixel; the aura pass adds to that pixel
    // only while the blur radius (int)(min side * 0.15 * a) stays below 4.
    const int w = 60, h = 60;
    const Image black = optest::Grey(w, h, 0);
    const SLightDriverCase& d = kLightBorderFamily[0];
    PutLightTexel(d.slot, d.tw, d.th, 500, 500);
    struct Case
    {
        float aura;      // a = 3 aura, radius = (int)(9 a)
        bool spreads;
    } cases[] = {{0.0f, false}, {0.1f, false}, {0.148f, false}, {0.15f, true}, {0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aura);
        const Image out = optest::RunOp(d.kernel, w, h, black, LightBorderParams(1.0f, c.aura));
        const auto lit = LightDiff(out, black, w, h);
        if (c.spreads) {
            EXPECT_GT(lit.size(), 1u);
        } else {
            ASSERT_EQ(lit.size(), 1u);
            EXPECT_EQ(lit[0], std::make_pair(30, 30));
        }
    }
}

TEST_F(StructureLight, ShapesAndOpacityInBothPasses)
{
    const int w = 40, h = 30;
    const Image img = structtex::DetailImage(w, h);
    const SLightDriverCase& d = kLightBorderFamily[0];
    PutTexture(d.slot, d.tw, d.th, Texture{Pattern::Flat, 230, 160, 90});
    MP_Params p = LightBorderParams(0.9f, 0.6f);
    optest::AddCentreShape(&p, 9);
    const Image out = optest::RunOp(d.kernel, w, h, img, p);
    // Outside every adding shape both passes leave the pixel (through the float scale).
    EXPECT_EQ(At(out, w, 0, 0), optest::RoundTrip(At(img, w, 0, 0)));
    EXPECT_EQ(At(out, w, w - 1, h - 1, 2), optest::RoundTrip(At(img, w, w - 1, h - 1, 2)));
    EXPECT_NE(At(out, w, w / 2, h / 2), At(img, w, w / 2, h / 2));
    // The record's geometry row is as the caller set it after the run.
    MP_Params q = p;
    Image a = img, b(img.size());
    ASSERT_EQ(MP_ExecuteKernelCPU(d.kernel, w, h, a.data(), b.data(), 6, 6, &q, -1, 0, 0), 0);
    EXPECT_EQ(std::memcmp(q.p[9], p.p[9], sizeof q.p[9]), 0);
    // Layer method "keep" at 100 % equals the plain path within rounding.
    MP_Params plain = LightBorderParams(0.9f, 0.6f), keep = plain;
    keep.p[8][0] = optest::kKeepMethod;
    const Image o1 = optest::RunOp(d.kernel, w, h, img, plain), o2 = optest::RunOp(d.kernel, w, h, img, keep);
    for (size_t i = 0; i < img.size(); ++i)
        ASSERT_NEAR(o1[i], o2[i], 2) << i;
}

// ---- Light leaks -------------------------------------------------------------------------

MP_Params LightLeakParams(float typ, float size)
{
    MP_Params p = LightBorderParams(0.7f, 0.3f);
    p.p[0][0] = typ;
    p.p[1][0] = size;
    return p;
}

TEST_F(StructureLight, LightLeaksSlotAndSizeLimits)
{
    const int w = 30, h = 20;
    const Image img = structtex::DetailImage(w, h);
    const char* kLeak = "MP_calcPixelFaultExposure";
    // Only slot 689 holds a texture: "Typ" 1 reads it, 0.99 reads 688.
    PutTexture(689, 1024, 1024, Texture{Pattern::Disc, 250, 180, 60});
    Empty(688);
    const Image full = optest::RunOp(kLeak, w, h, img, LightLeakParams(1.0f, 0.0f));
    EXPECT_NE(full, img);
    EXPECT_EQ(optest::RunOp(kLeak, w, h, img, LightLeakParams(0.99f, 0.0f), -1), Image(img.size(), 7));
    // "Größe" beyond the range: S stays within 1 .. 1.5.
    EXPECT_EQ(optest::RunOp(kLeak, w, h, img, LightLeakParams(1.0f, -4.0f)), full);
    const Image largest = optest::RunOp(kLeak, w, h, img, LightLeakParams(1.0f, 1.0f));
    EXPECT_NE(largest, full);
    EXPECT_EQ(optest::RunOp(kLeak, w, h, img, LightLeakParams(1.0f, 7.0f)), largest);
    // Every column receives light, the edge columns through the clamped
    // sampler: a flat texture lights column 0 as well as the others.
    PutTexture(689, 1024, 1024, Texture{Pattern::Flat, 128, 128, 128});
    const Image grey = optest::Grey(w, h, 10000);
    const Image flat = optest::RunOp(kLeak, w, h, grey, LightLeakParams(1.0f, 0.0f));
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(At(flat, w, 0, y), At(flat, w, w / 2, y)) << y;
}

// ---- Window light ----------------------------------------------------------------------

MP_Params WindowLightParams(float k, float aura, float size, float m = 1.0f)
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.p[0][0] = 0.0f;  // slot 790
    p.p[1][0] = size;
    p.p[2][0] = 0.0f;
    p.p[3][0] = k;
    p.p[4][0] = aura;
    optest::SetCurve(&p, 5, m, m);
    p.p[6][0] = 0;
    p.p[6][1] = 100;
    return p;
}

TEST_F(StructureLight, WindowLightDarkensTwiceWithoutAura)
{
    // Black texture: both passes pull each tone towards X^e2 by the mask
    // weight, the second one with k = 0 as well.
    const char* kWindow = "MP_calcPixelLightWindow";
    PutTexture(790, 1000, 1000, Texture{Pattern::Flat, 0, 0, 0});
    const int w = 8, h = 6;
    for (float k : {0.25f, 1.0f})
        for (float m : {1.0f, 0.5f})
            for (int v : {8000, 32768, 60000}) {
                SCOPED_TRACE(testing::Message() << k << " " << m << " " << v);
                const Image out = optest::RunOp(kWindow, w, h, optest::Grey(w, h, v), WindowLightParams(k, 0.0f, 0.0f, m));
                const double e2 = k * 0.8 + 1;
                double X = v / 65535.0;
                for (int pass = 0; pass < 2; ++pass)
                    X = std::floor(((1 - m) * X + m * std::pow(X, e2)) * 65535) / 65535;
                EXPECT_NEAR(At(out, w, 3, 3), X * 65535, 3);
            }
}

TEST_F(StructureLight, WindowLightSizeTwoHundredShowsTheCentralHalf)
{
    // 10 x 10 image: at S = 1 pixel x reads texel 100 x, at S = 2 texel 50 (x + 5),
    // so texels 250 .. 700 lie on the image.
    const char* kWindow = "MP_calcPixelLightWindow";
    const int w = 10, h = 10;
    const Image grey = optest::Grey(w, h, 30000);
    PutTexture(790, 1000, 1000, Texture{Pattern::Flat, 0, 0, 0});
    const Image dark = optest::RunOp(kWindow, w, h, grey, WindowLightParams(0.8f, 0.0f, 0.0f));
    const Image dark2 = optest::RunOp(kWindow, w, h, grey, WindowLightParams(0.8f, 0.0f, 1.0f));
    struct Case
    {
        int u, v;
        float size;
        int x, y;  // -1: nothing lit
    } cases[] = {{300, 500, 0.0f, 3, 5}, {300, 500, 1.0f, 1, 5}, {600, 250, 1.0f, 7, 0},
                 {200, 500, 1.0f, -1, -1}, {800, 500, 1.0f, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << ", " << c.v << " size " << c.size);
        PutLightTexel(790, 1000, 1000, c.u, c.v);
        const Image out = optest::RunOp(kWindow, w, h, grey, WindowLightParams(0.8f, 0.0f, c.size));
        const auto lit = LightDiff(out, c.size == 0.0f ? dark : dark2, w, h);
        if (c.x < 0) {
            EXPECT_TRUE(lit.empty());
            continue;
        }
        ASSERT_EQ(lit.size(), 1u);
        EXPECT_EQ(lit[0], std::make_pair(c.x, c.y));
        // A white texel through the sector adjustment: (v, v - 0.001, v - 0.001).
        EXPECT_GT(At(out, w, c.x, c.y, 0), At(out, w, c.x, c.y, 1));
    }
}

// ---- Glow and laser ----------------------------------------------------------------------

MP_Params StructureGlowParams(float size, float rotation, float px = 0.5f, float py = 0.5f)
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.p[0][0] = 0.0f;  // slot 600 (laser: 930)
    p.p[1][0] = size;
    p.p[2][0] = rotation;
    p.p[3][0] = 1.0f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[6][0] = px;
    p.p[6][1] = py;
    optest::SetCurve(&p, 7, 1.0f, 1.0f);
    p.p[8][0] = 0;
    p.p[8][1] = 100;
    return p;
}

TEST_F(StructureLight, GlowSizeAuraAndRotation)
{
    const char* kGlow = "MP_calcPixelStructureGlow";
    const int w = 200, h = 100;
    const Image black = optest::Grey(w, h, 0);
    // Size 0: the texture is 1 % of the longer side wide, 2 pixels: x0 = 99,
    // x1 = 101; column 99 reads tx = 0 and stays dark, rows 49 and 50 are lit.
    PutTexture(600, 1000, 1000, Texture{Pattern::Flat, 255, 255, 255});
    for (float hue : {0.5f, 0.1f}) {
        SCOPED_TRACE(hue);
        MP_Params p = StructureGlowParams(0.0f, 0.5f);
        p.p[4][0] = hue;
        const Image out = optest::RunOp(kGlow, w, h, black, p);
        const auto bright = LightDiff(out, black, w, h, 30000);
        ASSERT_EQ(bright.size(), 2u);
        EXPECT_EQ(bright[0], std::make_pair(100, 49));
        EXPECT_EQ(bright[1], std::make_pair(100, 50));
        // The aura: 3 box passes of radius (int)(0.48 * 100) / 3 = 16 reach 48
        // pixels, whatever the rows.
        EXPECT_GT(At(out, w, 130, 50), 0);
        EXPECT_GT(At(out, w, 70, 50), 0);
        EXPECT_EQ(At(out, w, 150, 50), 0);
        EXPECT_EQ(At(out, w, 100, 99), 0);
    }
    // A glow centred outside the image lights nothing directly.
    const Image outside = optest::RunOp(kGlow, w, h, black, StructureGlowParams(0.1f, 0.5f, -0.5f, 0.5f));
    EXPECT_EQ(outside, black);
    // Rotation row 0 turns the glow's texture by 180 degrees, 0.5 leaves it:
    // a block right of the texture's centre shows left or right of the image's.
    PutLightBlock(600, 1000, 1000, 650, 450, 750, 550);
    const int s = 101;
    // p1 = 0.99 / 2.49: the texture is about as wide as the image.
    for (const auto& [rot, left] : {std::make_pair(0.0f, true), std::make_pair(0.5f, false)}) {
        SCOPED_TRACE(rot);
        const Image out = optest::RunOp(kGlow, s, s, optest::Grey(s, s, 0), StructureGlowParams(0.99f / 2.49f, rot));
        const auto bright = LightDiff(out, optest::Grey(s, s, 0), s, s, 30000);
        ASSERT_GT(bright.size(), 20u);
        for (const auto& px : bright) {
            EXPECT_EQ(px.first < 50, left) << px.first;
            EXPECT_TRUE(left ? px.first >= 24 && px.first <= 36 : px.first >= 64 && px.first <= 76) << px.first;
            EXPECT_TRUE(px.second >= 44 && px.second <= 56) << px.second;
        }
    }
}

TEST_F(StructureLight, LaserSlotSizeAndUnturnedTexture)
{
    const char* kLaser = "MP_calcPixelStructureLaser";
    const int w = 10, h = 10;
    const Image black = optest::Grey(w, h, 0);
    // Slot 930 + (int)(p0 * 11 + 0.05); rotation row 0 leaves the texture.
    PutLightTexel(941, 1000, 1000, 700, 500);
    MP_Params p = StructureGlowParams(0.0f, 0.0f);
    p.p[0][0] = 1.0f;
    p.p[4][0] = 0.0f;  // no aura
    const Image out = optest::RunOp(kLaser, w, h, black, p);
    auto lit = LightDiff(out, black, w, h);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0], std::make_pair(7, 5));
    // Sector adjustment on the plain path: white becomes (v, v - 0.001, v - 0.001)
    // (v below 65280 / 65535: the warp samples the single texel bilinearly).
    const int r = At(out, w, 7, 5, 0);
    EXPECT_GT(r, 50000);
    EXPECT_NEAR(At(out, w, 7, 5, 1), r - 65.535, 2);
    EXPECT_EQ(At(out, w, 7, 5, 1), At(out, w, 7, 5, 2));
    // A block of texels 600 .. 700: columns 6 and 7 at S = 1; stretched to
    // 1.999 times the image (x0 = -4, x1 = 14) it moves out to columns 7 and 8.
    PutLightBlock(941, 1000, 1000, 600, 450, 700, 550);
    for (const auto& [size, first] : {std::make_pair(0.0f, 6), std::make_pair(1.0f, 7)}) {
        SCOPED_TRACE(size);
        p.p[1][0] = size;
        const Image out2 = optest::RunOp(kLaser, w, h, black, p);
        lit = LightDiff(out2, black, w, h);
        const std::vector<std::pair<int, int>> want{{first, 5}, {first + 1, 5}};
        EXPECT_EQ(lit, want);
    }
    p.p[0][0] = 0.95f;  // slot 940, empty
    Empty(940);
    EXPECT_EQ(optest::RunOp(kLaser, w, h, black, p, -1), Image(black.size(), 7));
}

// ---- Spot --------------------------------------------------------------------------------

MP_Params StructureSpotParams(float k, float e, bool layered)
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = 0.0f;   // slot 740
    p.p[1][0] = 0.33f;  // square side about the image's
    p.p[2][0] = 0.625f; // rotation parameter 0.5: unturned
    p.p[3][0] = k;
    p.p[4][0] = e;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.5f;
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 1.0f;
    p.p[7][0] = layered ? optest::kKeepMethod : 0;
    p.p[7][1] = 100;
    return p;
}

TEST_F(StructureLight, SpotAddsTheWorkedOutLight)
{
    const char* kSpot = "MP_calcPixelStructureSpot";
    const int w = 100, h = 100;
    PutTexture(740, 600, 600, Texture{Pattern::Flat, 255, 255, 255});
    const Image black = optest::Grey(w, h, 0);
    // The texture's centre sits 212 canvas pixels right of and below the
    // canvas centre: about pixel (68, 68). A white texel with e = 1,
    // colour white and k = 1: plain (65280 * 32767 >> 15) * 32767 >> 15 = 65276,
    // layered 65280.
    const Image plain = optest::RunOp(kSpot, w, h, black, StructureSpotParams(1.0f, 0.0f, false));
    const Image layered = optest::RunOp(kSpot, w, h, black, StructureSpotParams(1.0f, 0.0f, true));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(At(plain, w, 68, 68, c), 65276) << c;
        EXPECT_EQ(At(layered, w, 68, 68, c), 65280) << c;
    }
    // Upper left of the position: no texture there before the turn.
    EXPECT_EQ(At(plain, w, 30, 30), 0);
    // Intensity 0 adds no light.
    const Image img = structtex::DetailImage(w, h);
    EXPECT_EQ(optest::RunOp(kSpot, w, h, img, StructureSpotParams(0.0f, 0.3f, false)), img);
    EXPECT_EQ(optest::RunOp(kSpot, w, h, img, StructureSpotParams(0.0f, 0.3f, true)), optest::RoundTrip(img));
    // Bright pixels stop at 65535.
    const Image bright = optest::Grey(w, h, 60000);
    for (bool l : {false, true}) {
        const Image out = optest::RunOp(kSpot, w, h, bright, StructureSpotParams(1.0f, 0.0f, l));
        EXPECT_EQ(At(out, w, 68, 68), 65535) << l;
        EXPECT_EQ(At(out, w, 30, 30), l ? optest::RoundTrip(60000) : 60000) << l;
    }
    // A turn by half (rotation row 0.125): the light moves to the upper left.
    MP_Params turned = StructureSpotParams(1.0f, 0.0f, false);
    turned.p[2][0] = 0.125f;
    const Image t = optest::RunOp(kSpot, w, h, black, turned);
    EXPECT_EQ(At(t, w, 68, 68), 0);
    EXPECT_EQ(At(t, w, 32, 32), 65276);
}

// ---- Every driver: threads, in place, failing buffers, progress --------------------------

struct SLightRunCase
{
    const char* kernel;
    int slot;
    int tw, th;
    MP_Params params;
    std::vector<float> progress;
};

std::vector<SLightRunCase> LightRunCases()
{
    std::vector<SLightRunCase> cases;
    const std::vector<float> four{0.25f, 0.5f, 0.75f, 1.0f};
    MP_Params border = LightBorderParams(0.8f, 0.4f, 0.8f);
    border.p[2][0] = 0.1f;
    border.p[5][0] = 0.3f;
    border.p[6][0] = 0.8f;
    for (const SLightDriverCase& d : kLightBorderFamily)
        cases.push_back({d.kernel, d.slot, d.tw, d.th, border, four});
    cases.push_back({"MP_calcPixelFaultExposure", 680, 1024, 1024, border, four});
    MP_Params window = WindowLightParams(0.7f, 0.6f, 0.3f, 0.9f);
    window.p[2][0] = 0.2f;
    cases.push_back({"MP_calcPixelLightWindow", 790, 1000, 1000, window, four});
    MP_Params glow = StructureGlowParams(0.3f, 0.2f, 0.4f, 0.6f);
    glow.p[4][0] = 0.3f;
    cases.push_back({"MP_calcPixelStructureGlow", 600, 1000, 1000, glow, four});
    MP_Params laser = StructureGlowParams(0.2f, 0.15f);
    laser.p[5][0] = 0.3f;
    cases.push_back({"MP_calcPixelStructureLaser", 930, 1000, 1000, laser, four});
    MP_Params spot = StructureSpotParams(0.8f, 0.4f, false);
    spot.p[1][0] = 0.5f;
    spot.p[6][3] = 0.5f;
    cases.push_back({"MP_calcPixelStructureSpot", 740, 600, 600, spot, {0.4f, 0.9f, 1.0f}});
    return cases;
}

// Reports on the operator's step other than its start value (helpers such
// as the warp may report, but only without moving the bar).
std::vector<float>* g_lightProgress = nullptr;
void LightProgressHook(int step, float fraction)
{
    if (g_lightProgress && step == 11 && fraction != 0.1f)
        g_lightProgress->push_back(fraction);
}

TEST_F(StructureLight, ThreadsInPlaceLayeredAndProgressForEveryDriver)
{
    const int w = 150, h = 530;
    const Image img = structtex::DetailImage(w, h);
    for (SLightRunCase& c : LightRunCases()) {
        SCOPED_TRACE(c.kernel);
        PutTexture(c.slot, c.tw, c.th, Texture{Pattern::Ramp});
        for (bool layered : {false, true}) {
            SCOPED_TRACE(layered ? "layered" : "plain");
            MP_Params p = c.params;
            const int combo = std::string(c.kernel) == "MP_calcPixelLightWindow"     ? 6
                              : std::string(c.kernel) == "MP_calcPixelStructureSpot" ? 7
                                                                                     : 8;
            if (layered) {
                p.p[combo][0] = 3;  // a layer method
                p.p[combo][1] = 70;
                optest::AddCentreShape(&p, combo + 1);
            }
            MP_InitThreadCount(1);
            const Image one = optest::RunOp(c.kernel, w, h, img, p);
            EXPECT_NE(one, img);
            for (int t : {3, 8}) {
                MP_InitThreadCount(t);
                EXPECT_EQ(optest::RunOp(c.kernel, w, h, img, p), one) << t;
            }
            EXPECT_EQ(optest::RunInPlace(c.kernel, w, h, img, p), one);
        }
        std::vector<float> seen;
        g_lightProgress = &seen;
        MP_SetProgressHook(LightProgressHook);
        Image in = img, out(img.size());
        MP_Params p = c.params;
        EXPECT_EQ(MP_ExecuteKernelCPU(c.kernel, w, h, in.data(), out.data(), 6, 6, &p, 11, 0.1f, 0.5f), 0);
        MP_SetProgressHook(nullptr);
        g_lightProgress = nullptr;
        std::vector<float> want;
        for (float f : c.progress)
            want.push_back(0.1f + f * 0.5f);
        EXPECT_EQ(seen, want);
    }
}

TEST_F(StructureLight, EachBufferFailingInTurnLeavesTheDestination)
{
    const int w = 40, h = 30;
    const Image img = structtex::DetailImage(w, h);
    for (SLightRunCase& c : LightRunCases()) {
        SCOPED_TRACE(c.kernel);
        PutTexture(c.slot, c.tw, c.th, Texture{Pattern::Disc, 220, 140, 60});
        const Image ref = optest::RunOp(c.kernel, w, h, img, c.params);
        int failed = 0;
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(n);
            MP_SetAllocFailAt(n);
            Image in = img, out(img.size(), 7);
            MP_Params p = c.params;
            const int rc = MP_ExecuteKernelCPU(c.kernel, w, h, in.data(), out.data(), 6, 6, &p, -1, 0, 0);
            MP_SetAllocFailAt(0);
            if (rc == -1) {
                ++failed;
                EXPECT_EQ(out, Image(img.size(), 7));
                EXPECT_EQ(failed, n);  // only the first requests are the driver's
                Image inplace = img;
                MP_SetAllocFailAt(n);
                p = c.params;
                EXPECT_EQ(MP_ExecuteKernelCPU(c.kernel, w, h, inplace.data(), inplace.data(), 6, 6, &p, -1, 0, 0), -1);
                MP_SetAllocFailAt(0);
                EXPECT_EQ(inplace, img);
            } else {
                EXPECT_EQ(rc, 0);
                EXPECT_EQ(out, ref);
            }
        }
        // Scratch and texture (border family), scratch, glow and texture or canvas.
        EXPECT_GE(failed, 2);
    }
}

TEST_F(StructureLight, RefusedSizesAndTexturesTooLargeForTheSpot)
{
    const char* const drivers[] = {"MP_calcPixelLightBorder", "MP_calcPixelBokehGlow",     "MP_calcPixelNeonLights",
                                   "MP_calcPixelFaultExposure", "MP_calcPixelLightWindow", "MP_calcPixelStructureGlow",
                                   "MP_calcPixelStructureLaser", "MP_calcPixelStructureSpot"};
    const int sizes[][2] = {{0, 4}, {4, 0}, {-3, 4}, {70000, 70000}, {2000000, 2000000}};
    for (const char* name : drivers)
        for (const auto& s : sizes) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(s[0]) + " x " + std::to_string(s[1]));
            Image img(48, 7);
            MP_Params p = LightBorderParams(0.75f, 0.5f);
            MP_SetAllocFailAt(1);  // nothing is allocated before the refusal
            EXPECT_EQ(MP_ExecuteKernelCPU(name, s[0], s[1], img.data(), img.data(), 6, 6, &p, -1, 0, 0), MP_BADSIZE);
            MP_SetAllocFailAt(0);
            EXPECT_EQ(img, Image(48, 7));
        }
    // A spot texture wider than the canvas corner is refused (its offset
    // would be negative), as is one of another size.
    for (int tw : {1100, 1200, 599}) {
        PutRaw(740, tw, 600, 3, 200);
        const Image img = structtex::DetailImage(12, 9);
        EXPECT_EQ(optest::RunOp("MP_calcPixelStructureSpot", 12, 9, img, StructureSpotParams(1.0f, 0.0f, false), -1),
                  Image(img.size(), 7))
            << tw;
    }
}

// "Neon Leuchten" runs the neon glow and then, by the prefix, the neon
// lights: without their textures the glow's result stands.
TEST_F(StructureLight, NeonLightKeepsItsResultWithoutTheNeonTextures)
{
    const int w = 48, h = 40;
    const Image img = structtex::DetailImage(w, h);
    MP_Params p = LightBorderParams(0.6f, 0.2f);
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.1f;
    p.p[4][1] = 100;  // the neon glow's opacity (row 4 is its combo)
    for (int s = 1230; s <= 1253; ++s)
        Empty(s);
    Image glowOnly = img;
    {
        MP_Params q = p;
        Image in = img;
        ASSERT_EQ(MP_calcPixelNeonLight(w, h, in.data(), glowOnly.data(), 6, 6, &q), 0);
    }
    testing::internal::CaptureStdout();
    const Image out = optest::RunOp("MP_calcPixelNeonLight", w, h, img, p, 0);
    optest::RunOp("MP_calcPixelNeonLight", w, h, img, p, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, glowOnly);
    EXPECT_LE(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // With the texture (slot 1230 + (int)(0.5 * 23 + 0.05)) the neon lights run over the glow's result.
    PutTexture(1230 + 11, 1024, 1024, Texture{Pattern::Disc, 40, 250, 200});
    const Image both = optest::RunOp("MP_calcPixelNeonLight", w, h, img, p, 0);
    EXPECT_NE(both, glowOnly);
    // Called by its own name a missing texture still fails.
    Empty(1230 + 11);
    EXPECT_EQ(optest::RunOp("MP_calcPixelNeonLights", w, h, img, p, -1), Image(img.size(), 7));
}

}  // namespace
