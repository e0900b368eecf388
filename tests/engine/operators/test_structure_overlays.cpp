// Toning, dust and structure light against values worked out by hand in
// single precision on small images: the toning zoom and tonal pull, the dust
// particles at the generator's positions, the structure light's texture
// position and the record it leaves behind; failing warps and buffers.
#include "tests/engine/operators/structure_texture_test_util.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/structure/mp_structure_light.h"
#include "engine/operators/structure/mp_structure_overlays.h"
#include "engine/runtime/mp_maths.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace structure_overlays_test {

namespace {

using optest::At;
using optest::Image;

// malloc'd RGB48 texture of w x h texels with value(u, v, channel).
unsigned short* DrawOverlay48(int w, int h, const std::function<unsigned short(int, int, int)>& value)
{
    // Six bytes per texel: three channels of 16 bits. The block belongs to the caller, which
    // either gives it to a slot or frees it itself, as the structure light test does.
    auto* data = static_cast<unsigned short*>(std::malloc(size_t(w) * size_t(h) * 6));
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
            for (int c = 0; c < 3; ++c)
                data[(size_t(v) * size_t(w) + size_t(u)) * 3 + size_t(c)] = value(u, v, c);
    return data;
}

class StructureOverlays : public structtex::TextureTest
{
protected:
    // Sets the slot and notes its number in the fixture's set in one step, so that a test can't do
    // the first and forget the second.
    void PutOverlay48(int slot, int w, int h, const std::function<unsigned short(int, int, int)>& value)
    {
        MP_UI_SetImageSlot(slot, w, h, DrawOverlay48(w, h, value), 6);
        m_slots.insert(slot);
    }
    void PutFlat48(int slot, int w, int h, unsigned short r, unsigned short g, unsigned short b)
    {
        PutOverlay48(slot, w, h, [=](int, int, int c) { return c == 0 ? r : (c == 1 ? g : b); });
    }
};

// All rows start at 0, which in the builders below stands for the first texture, method 0 and no
// shapes.
MP_Params OverlayRecord()
{
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    return p;
}

// "Struktur (Tonung)": first slot, no turn, flat mask m.
MP_Params ToneRecord(float b, float s, float l, float m = 1.0f)
{
    // b is the intensity, s the pull on shadows and l the pull on lights. Rows 2 to 4 are placed
    // at their middle; in row 2 that means no turn, while 1.0 turns the texture by 180 degrees.
    MP_Params p = OverlayRecord();
    p.p[1][0] = b;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = s;
    p.p[6][0] = l;
    // Equal ends make the mask curve flat, so each pixel gets the same weight m and the position
    // in the picture drops out of the calculation.
    optest::SetCurve(&p, 7, m, m);
    p.p[8][1] = 100;
    return p;
}

// "Struktur (Staub)": first sheet.
MP_Params DustRecord(float density, float size, float delta01, float chance, float px = 0.5f, float py = 0.5f)
{
    // delta01 is the strength with its neutral point at 0.5: above it the particles darken, below
    // it they lighten. chance selects the particle positions and px, py shift them.
    MP_Params p = OverlayRecord();
    p.p[1][0] = density;
    p.p[2][0] = size;
    p.p[3][0] = delta01;
    p.p[4][0] = chance;
    p.p[5][0] = px;
    p.p[5][1] = py;
    p.p[6][1] = 100;
    return p;
}

// "Struktur (Licht)": first slot, flat mask 1.
MP_Params StructLightRecord(float a, float px, float py)
{
    // a scales the light that is added; px and py choose which half-sized window of the texture is
    // seen.
    MP_Params p = OverlayRecord();
    p.p[1][0] = a;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = px;
    p.p[4][1] = py;
    optest::SetCurve(&p, 5, 1.0f, 1.0f);
    p.p[6][1] = 100;
    return p;
}

// ---- Toning ---------------------------------------------------------------------------

TEST_F(StructureOverlays, ToneZoomKeepsTheTurnedCornersOutside)
{
    // The zoom repeats every quarter turn (0.25 on the slider) and falls in a straight line to its
    // minimum at 45 degrees. 0.5625 is 22.5 degrees, halfway, and (0.95 + 0.525) / 2 = 0.7375.
    struct
    {
        float v;
        float zoom;
    } const cases[] = {{0.5f, 0.95f},  {0.75f, 0.95f}, {0.25f, 0.95f}, {1.0f, 0.95f},
                       {0.0f, 0.95f},  {0.625f, 0.525f}, {0.375f, 0.525f}, {0.875f, 0.525f},
                       {0.125f, 0.525f}, {0.5625f, 0.7375f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(MP_StructureToneZoom(c.v), c.zoom, 2e-6f) << c.v;
    }
}

// The toning of one pixel in single precision (flat texture colour c, mask w).
float ToneRef(const float S[3], const float c[3], float b, float s, float l, float w, int k, const MP_Params& p)
{
    // The additions are grouped green, red, then blue. Single precision rounds differently in
    // another order, so the grouping is part of the reference.
    const float L = (S[1] * p.lumg + S[0] * p.lumr) + S[2] * p.lumb;
    float q[3];
    MP_LightSectorHSV(c[0], c[1], c[2], 0.0f, 0.0f, q, false);
    const float t[3] = {q[0] * L, q[1] * L, q[2] * L};
    const float E = (t[1] * p.lumg + t[0] * p.lumr) + t[2] * p.lumb;
    // Q brings the texture colour to the luminance of the source and weights it by b. A black
    // source or texture has E = 0, and the guard avoids the division.
    const float Q = E <= 0.0f ? b : L / E * b;
    float X1[3];
    for (int j = 0; j < 3; ++j)
        X1[j] = t[j] * Q + (1.0f - b) * S[j];
    // The added 0.001 keeps D above 0 for black, so the next line can divide by it.
    const float D = (X1[1] * p.lumg + X1[0] * p.lumr) + X1[2] * p.lumb + 0.001f;
    // Tones below 0.5 are pulled towards the middle by s, the others by l. Black with s = 0.1 has
    // D = 0.001 and f = 0.0509 * 0.999 / 0.001, about 50.8, so the pixel ends near 0.051.
    const float f = D < 0.5f ? ((1.0f - s) * D + s * 0.5f) * 0.999f / D : ((1.0f - l) * D + l * 0.5f) * 0.999f / D;
    // The mask mixes the toned value with the untouched source, so w = 0 returns S exactly.
    const float out = (X1[k] + 0.001f) * f * w + (1.0f - w) * S[k];
    return std::clamp(out, 0.0f, 1.0f);
}

TEST_F(StructureOverlays, ToneWorkedPixelsPullAndMask)
{
    const int w = 9, h = 7;
    PutFlat48(140, 128, 128, 40000, 26000, 9000);
    const float tex[3] = {40000 * MP_INV65535, 26000 * MP_INV65535, 9000 * MP_INV65535};
    Image img(size_t(w) * h * 3);
    // Black and white get the first two pixels; the loop below skips them. The rest stays within
    // 56500, so no cast wraps.
    optest::SetPixel(img, w, 0, 0, 0, 0, 0);
    optest::SetPixel(img, w, 1, 0, 65535, 65535, 65535);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (y > 0 || x > 1)
                optest::SetPixel(img, w, x, y, static_cast<unsigned short>(x * 7000 + 500),
                                 static_cast<unsigned short>(y * 9000 + 100), static_cast<unsigned short>(30000));
    // The second entry switches intensity and both pulls off, the third replaces the source colour
    // fully, and the last has mask 0, where the source must come back.
    struct
    {
        float b, s, l, m;
    } const cases[] = {{0.5f, 0.1f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.6f, 0.3f, 1.0f},
                       {0.8f, 0.1f, 0.9f, 0.5f}, {0.5f, 0.1f, 0.1f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.b << " " << c.s << " " << c.l << " " << c.m);
        const MP_Params p = ToneRecord(c.b, c.s, c.l, c.m);
        const Image out = optest::RunOp("MP_calcPixelStructureTone", w, h, img, p);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float S[3];
                MP_UnitLoad(S, &img[(size_t(y) * w + x) * 3]);
                for (int k = 0; k < 3; ++k) {
                    // Truncated and not rounded. The one step of tolerance covers small
                    // differences in how the operator groups its single-precision operations.
                    const int want = static_cast<int>(ToneRef(S, tex, c.b, c.s, c.l, c.m, k, p) * 65535.0f);
                    EXPECT_NEAR(At(out, w, x, y, k), want, 1) << x << "," << y << " " << k;
                }
            }
    }
    // Full scale with no pulls and no intensity comes back as 65534; a black
    // pixel is lifted to about 0.051 at the default "Schatten".
    const Image none = optest::RunOp("MP_calcPixelStructureTone", w, h, img, ToneRecord(0.0f, 0.0f, 0.0f));
    for (int k = 0; k < 3; ++k) {
        // White has D = 1.001 and f = 0.999, and 1.001 * 0.999 = 0.999999. Times 65535 that is
        // 65534.9, which truncates to 65534.
        EXPECT_EQ(At(none, w, 1, 0, k), 65534);
    }
    const Image lifted = optest::RunOp("MP_calcPixelStructureTone", w, h, img, ToneRecord(0.5f, 0.1f, 0.1f));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(At(lifted, w, 0, 0, k) * MP_INV65535, 0.051, 0.0005);
    }
}

TEST_F(StructureOverlays, ToneTurnsTheTextureByTheAngle)
{
    // Left half of the toning texture red, right half blue: unturned the
    // image's left is red; at 180 degrees its left is blue.
    PutOverlay48(140, 128, 128, [](int u, int, int c) -> unsigned short {
        // Both comparisons must agree: the left half sets channel 0, the right half channel 2, and
        // channel 1 stays 0 everywhere.
        return (u < 64) == (c == 0) && c != 1 ? 60000 : 0;
    });
    const int w = 16, h = 8;
    const Image img = optest::Grey(w, h, 30000);
    // Full intensity without pulls, so the hue of each pixel comes from the texture alone. Columns
    // 1 and 14 lie well away from the seam in the middle.
    MP_Params p = ToneRecord(1.0f, 0.0f, 0.0f);
    const Image upright = optest::RunOp("MP_calcPixelStructureTone", w, h, img, p);
    EXPECT_GT(At(upright, w, 1, 4, 0), At(upright, w, 1, 4, 2));
    EXPECT_LT(At(upright, w, 14, 4, 0), At(upright, w, 14, 4, 2));
    p.p[2][0] = 1.0f;
    const Image turned = optest::RunOp("MP_calcPixelStructureTone", w, h, img, p);
    EXPECT_LT(At(turned, w, 1, 4, 0), At(turned, w, 1, 4, 2));
    EXPECT_GT(At(turned, w, 14, 4, 0), At(turned, w, 14, 4, 2));
}

TEST_F(StructureOverlays, ToneFailedWarpOrBlockLeavesTheDestination)
{
    const int w = 12, h = 10;
    PutFlat48(140, 128, 128, 40000, 26000, 9000);
    const Image img = structtex::DetailImage(w, h);
    const MP_Params p = ToneRecord(0.5f, 0.1f, 0.1f);
    const Image ref = optest::RunOp("MP_calcPixelStructureTone", w, h, img, p);
    int failed = 0;
    // Makes the n-th request fail in turn. Counts beyond what the kernel asks for must leave the
    // run undisturbed, which the success branch checks against the reference.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // The destination is filled with 7 so that any write before a failure can be seen. Source
        // and record are copied anew for each round.
        Image in = img, out(img.size(), 7);
        MP_Params q = p;
        MP_SetAllocFailAt(n);
        const int rc = MP_ExecuteKernelCPU("MP_calcPixelStructureTone", w, h, in.data(), out.data(), 6, 6, &q, -1, 0, 0);
        // Reset before the checks, so the armed hook can't hit a later request.
        MP_SetAllocFailAt(0);
        if (rc == -1) {
            ++failed;
            EXPECT_EQ(out, Image(img.size(), 7));
        } else {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(out, ref);
        }
    }
    // The turned block (the warp takes its own memory outside the hook).
    EXPECT_EQ(failed, 1);
}

// ---- Dust -----------------------------------------------------------------------------

// Centres the dust driver draws: the generator as the driver runs it.
void DustCentres(int width, int height, const MP_Params& p, std::vector<int>& xs, std::vector<int>& ys)
{
    // The fixed seed makes the positions depend on the record alone. chance then decides how often
    // the generator is reseeded from itself: 0.5 gives 500 rounds.
    MP_SetRandomSeed(0x12345678);
    for (int k = 0; k < int(p.p[4][0] * 1000.0f); ++k) {
        // Two separate statements, because the order of the draws matters: the first becomes the
        // high half of the new seed, the second the low half.
        const int a = MP_Random() & 0x7fff;
        const int b = MP_Random() & 0x7fff;
        MP_SetRandomSeed(int((unsigned(a) << 16) + unsigned(b)));
    }
    // Density 0 still gives one particle and density 1 gives 128. Truncation applies in between:
    // 0.4 * 127 + 1 = 51.8 gives 51.
    const int n = int(p.p[1][0] * 127.0f + 1.0f);
    xs.clear();
    ys.clear();
    for (int i = 0; i < n; ++i) {
        // x is drawn before y for each particle, and swapping them would move all of them. With
        // width 120 and offset 0.9, a draw of 16384 gives 60 + 108 = 168, which wraps to 48.
        int x = int(float(MP_Random() & 0x7fff) / 32767.0f * float(width) + float(width) * p.p[5][0]);
        if (x >= width)
            x -= width;
        int y = int(float(MP_Random() & 0x7fff) / 32767.0f * float(height) + float(height) * p.p[5][1]);
        if (y >= height)
            y -= height;
        xs.push_back(x);
        ys.push_back(y);
    }
}

// The source with every particle square painted by paint (clipped, not wrapped).
Image DustSquares(const Image& src, int width, int height, const MP_Params& p,
                  const std::function<void(unsigned short*)>& paint, int* sideOut = nullptr)
{
    std::vector<int> xs, ys;
    DustCentres(width, height, p, xs, ys);
    const float u = float(std::max(width, height)) * p.p[2][0] / 640.0f;
    // The side follows the longer edge of the picture: 150 * 0.25 / 640 * 128 = 7.5, truncated to
    // 7. Size 0 gives side 0 and paints nothing.
    const int s = int(u * 128.0f);
    if (sideOut)
        *sideOut = s;
    // Squares are painted one after the other into the same copy, so where two overlap, the second
    // works on the result of the first.
    Image out = src;
    for (size_t i = 0; i < xs.size(); ++i)
        for (int j = 0; j < s; ++j)
            for (int c = 0; c < s; ++c) {
                // The square starts half a side before its centre: side 7 covers centre - 3 to
                // centre + 3, while an even side reaches one pixel further to the left and top.
                const int x = xs[i] - (s >> 1) + c, y = ys[i] - (s >> 1) + j;
                if (x >= 0 && x < width && y >= 0 && y < height)
                    paint(&out[(size_t(y) * width + x) * 3]);
            }
    return out;
}

TEST_F(StructureOverlays, DustParticlesAsATable)
{
    const int w = 150, h = 100;
    const Image img = structtex::DetailImage(w, h);
    struct Case
    {
        const char* what;
        float density, size, delta01, chance;
        unsigned short green;
        int particles;
        std::function<void(unsigned short*)> paint;
    };
    const auto black = [](unsigned short* px) { px[0] = px[1] = px[2] = 0; };
    const auto keep = [](unsigned short*) {};
    // A strength of 0.7 is 0.4 of the way from 0.5 to 1, and the texel value 32768 reduces it
    // further; the outcome expected here is half the source, truncated.
    const auto half = [](unsigned short* px) {
        for (int k = 0; k < 3; ++k)
            px[k] = static_cast<unsigned short>(px[k] >> 1);
    };
    // The lift is the distance of the texel from 65000: 65000 - 30000 = 35000. The sum stops at
    // full scale and doesn't wrap.
    const auto lift = [](unsigned short* px) {
        for (int k = 0; k < 3; ++k)
            px[k] = static_cast<unsigned short>(std::min(65535, px[k] + 35000));
    };
    // d = 512, e = 65000 - 30000.
    const auto halfLift = [](unsigned short* px) {
        // A strength of 0.25 lies halfway between neutral 0.5 and full lightening, so 512 of 1024
        // parts. A channel of 10000 gives 22500 + 5000 = 27500, halfway to 45000.
        for (int k = 0; k < 3; ++k)
            px[k] = static_cast<unsigned short>(std::min(65535, (((px[k] + 35000) * 512) >> 10) + ((512 * px[k]) >> 10)));
    };
    // The keep rows cover four ways of doing nothing despite 128 particles: neutral strength,
    // texels at 65000 when darkening and when lightening, and squares of size 0.
    const Case cases[] = {
        {"one particle", 0.0f, 0.2f, 1.0f, 0.5f, 0, 1, black},
        {"all 128", 1.0f, 0.05f, 1.0f, 0.5f, 0, 128, black},
        {"default density", 0.4f, 0.25f, 1.0f, 0.3f, 0, 51, black},
        {"half darkening", 0.3f, 0.25f, 1.0f, 0.7f, 32768, 39, half},
        {"full lightening", 0.3f, 0.25f, 0.0f, 0.9f, 30000, 39, lift},
        {"half lightening", 0.3f, 0.25f, 0.25f, 0.9f, 30000, 39, halfLift},
        {"middle strength", 1.0f, 0.5f, 0.5f, 0.2f, 0, 128, keep},
        {"texels at 65000", 1.0f, 0.5f, 1.0f, 0.2f, 65000, 128, keep},
        {"texels at 65000, lighten", 1.0f, 0.5f, 0.0f, 0.2f, 65000, 128, keep},
        {"size 0", 1.0f, 0.0f, 1.0f, 0.2f, 0, 128, keep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Green alone carries the particle: red and blue are 0 in all cases, yet texels with green
        // at 65000 leave the picture unchanged.
        PutFlat48(61, 512, 512, 0, c.green, 0);
        const MP_Params p = DustRecord(c.density, c.size, c.delta01, c.chance);
        // Checks the count by the same formula as DustCentres, so a rounding surprise in the
        // density shows here and not as a puzzling difference between pictures.
        EXPECT_EQ(int(p.p[1][0] * 127.0f + 1.0f), c.particles);
        const Image want = DustSquares(img, w, h, p, c.paint);
        EXPECT_EQ(optest::RunOp("MP_calcPixelStructureDust", w, h, img, p), want);
        // Source and destination are the same buffer here; the result must not depend on that.
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelStructureDust", w, h, img, p), want);
    }
}

TEST_F(StructureOverlays, DustCentresWrapAndSquaresAreCutAtTheEdge)
{
    // Position offsets near 1 push most centres past the right and bottom
    // edges, where they wrap; their squares end at the image border.
    const int w = 120, h = 90;
    const Image img = optest::Grey(w, h, 50000);
    PutFlat48(61, 512, 512, 0, 0, 0);
    // The first "Zufall" from 0.4 on that puts a square across the right edge.
    MP_Params p = DustRecord(0.3f, 0.5f, 1.0f, 0.4f, 0.9f, 0.95f);
    // Half of the side: 120 * 0.5 / 640 * 128 = 12, so 6. The search stops at the first chance
    // with a centre less than 6 pixels from the right edge.
    const int half = int(float(w) * 0.5f / 640.0f * 128.0f) >> 1;
    std::vector<int> xs, ys;
    for (int k = 0; k < 100; ++k) {
        p.p[4][0] = 0.4f + 0.001f * float(k);
        DustCentres(w, h, p, xs, ys);
        if (std::any_of(xs.begin(), xs.end(), [&](int x) { return x + half > w; }))
            break;
    }
    int wrapped = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_GE(xs[i], 0);
        EXPECT_LT(xs[i], w);
        EXPECT_LT(ys[i], h);
        // The offset alone puts a centre at 0.9 * w or beyond, so one that lies further left must
        // have wrapped.
        wrapped += xs[i] < int(0.9f * w) ? 1 : 0;
    }
    EXPECT_GT(wrapped, 0);
    const Image out = optest::RunOp("MP_calcPixelStructureDust", w, h, img, p);
    int side = 0;
    EXPECT_EQ(out, DustSquares(img, w, h, p, [](unsigned short* px) { px[0] = px[1] = px[2] = 0; }, &side));
    EXPECT_EQ(side, int(float(w) * 0.5f / 640.0f * 128.0f));
    // A centre within half a side of the right edge: its square stops there
    // and the left columns of its rows keep the source.
    bool cut = false;
    // The condition uses the part of the side to the right of the centre, so it picks squares that
    // really cross the border.
    for (size_t i = 0; i < xs.size(); ++i)
        if (xs[i] + side - (side >> 1) > w && ys[i] >= 0) {
            cut = true;
            EXPECT_EQ(At(out, w, w - 1, ys[i]), 0);
            bool leftTouched = false;
            // Another particle may cover column 0 near the same row. The source value can be
            // demanded there just when none does.
            for (size_t j = 0; j < xs.size(); ++j)
                leftTouched |= xs[j] - (side >> 1) <= 0 && std::abs(ys[j] - ys[i]) <= side;
            if (!leftTouched) {
                EXPECT_EQ(At(out, w, 0, ys[i]), 50000);
            }
        }
    EXPECT_TRUE(cut);
}

TEST_F(StructureOverlays, DustEqualChanceEqualPositionsAndSkippedRows)
{
    const int w = 200, h = 130;
    const Image img = structtex::DetailImage(w, h);
    // Particle images with a darkening band in their middle rows only.
    PutOverlay48(61, 512, 512, [](int, int v, int c) -> unsigned short {
        // Green of 10000 in rows 40 to 79 of each 128-row particle image darkens; 65535 elsewhere
        // has no effect.
        return c == 1 && (v % 128) >= 40 && (v % 128) < 80 ? 10000 : 65535;
    });
    const MP_Params p = DustRecord(0.5f, 0.3f, 0.95f, 0.37f);
    const Image a = optest::RunOp("MP_calcPixelStructureDust", w, h, img, p);
    EXPECT_EQ(optest::RunOp("MP_calcPixelStructureDust", w, h, img, p), a);
    EXPECT_NE(a, img);
    MP_Params other = p;
    // 0.37 and 0.38 lead to different numbers of reseeding rounds, so the particles land
    // elsewhere.
    other.p[4][0] = 0.38f;
    EXPECT_NE(optest::RunOp("MP_calcPixelStructureDust", w, h, img, other), a);
    // Rows of a particle whose texels are all white change nothing.
    std::vector<int> xs, ys;
    DustCentres(w, h, p, xs, ys);
    // 200 * 0.3 / 640 * 128 = 12, so each particle covers 12 rows of the picture.
    const int s = int(float(w) * 0.3f / 640.0f * 128.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool dark = false;
            for (size_t i = 0; i < xs.size() && !dark; ++i) {
                const int j = y - (ys[i] - (s >> 1)), c = x - (xs[i] - (s >> 1));
                if (j < 0 || j >= s || c < 0 || c >= s)
                    continue;
                // Maps the row inside the square to the 128 texel rows: row 4 of 12 gives 42.7 and
                // row 7 gives 74.7, both in the band. The limits 38 and 81 leave room for
                // interpolation at the band's edges, whose pixels are not judged.
                const float ty = float(j) / float(s) * 128.0f;
                dark = ty >= 38.0f && ty <= 81.0f;
            }
            if (!dark)
                for (int k = 0; k < 3; ++k) {
                    ASSERT_EQ(At(a, w, x, y, k), At(img, w, x, y, k)) << x << "," << y;
                }
        }
}

// ---- Structure light ------------------------------------------------------------------

// The light before the automatic point, in single precision (plain path).
Image StructureLightRef(const Image& src, int w, int h, const unsigned short* tex, int tw, int th, float a, float px,
                        float py)
{
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The picture spans half the texture, shifted by the position: with px = 0.5 and 512
            // texels, x = 0 gives 0.25 * 512 = 128. The y line groups its operations differently,
            // and that can change the last bit in single precision.
            const float tx = (float(x) * (0.5f / float(w)) + (1.0f - px) * 0.5f) * float(tw);
            const float ty = (float(y) / float(h) * 0.5f + (1.0f - py) * 0.5f) * float(th);
            const MP_RGBFloat c = MP_BilinearRGB16Clamp(tx, ty, tw, th, tex);
            float q[3];
            MP_LightCompactHSV(c.r, c.g, c.b, 0.0f, 0.0f, q);
            for (int k = 0; k < 3; ++k) {
                const float X = float(At(src, w, x, y, k)) * MP_INV65535;
                // The light is added to the source and never darkens it; sums above 1 stop at full
                // scale.
                const float v = std::min(1.0f, q[k] * a + X);
                out[(size_t(y) * w + x) * 3 + k] = static_cast<unsigned short>(int(std::max(0.0f, v) * 65535.0f));
            }
        }
    return out;
}

TEST_F(StructureOverlays, StructureLightPositionAndTheRecordItLeaves)
{
    const int w = 40, h = 30, tw = 512, th = 512;
    // Texel brightness that rises to the right and downwards, a grey texture.
    const auto texel = [](int u, int v, int) { return static_cast<unsigned short>(u * 60 + v * 40); };
    PutOverlay48(110, tw, th, texel);
    // A second copy for the reference, independent of the block that went to the slot. It is freed
    // at the end of the test.
    unsigned short* tex = DrawOverlay48(tw, th, texel);
    const Image img = structtex::DetailImage(w, h);
    struct
    {
        float px, py;
        float u0, v0;  // texel at pixel (0, 0)
    } const cases[] = {{0.5f, 0.5f, 128.0f, 128.0f}, {0.0f, 0.0f, 256.0f, 256.0f}, {1.0f, 0.25f, 0.0f, 192.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.px << "," << c.py);
        // Checks the position formula itself for the first column, with exact equality: all
        // factors here are powers of two or simple fractions.
        EXPECT_EQ((float(0) * (0.5f / float(w)) + (1.0f - c.px) * 0.5f) * float(tw), c.u0);
        MP_Params p = StructLightRecord(0.6f, c.px, c.py);
        optest::AddCentreShape(&p, 7);
        p.p[6][0] = 0;
        p.p[6][1] = 100;
        // Without shapes the plain path: the reference through the real automatic point.
        MP_Params plain = StructLightRecord(0.6f, c.px, c.py);
        Image in = img, out(img.size(), 7);
        // Called directly, because the kernel rewrites the record it is given and the checks below
        // need to see that record afterwards.
        ASSERT_EQ(MP_calcPixelStructureLight(w, h, in.data(), out.data(), 6, 6, &plain), 0);
        Image ref = StructureLightRef(img, w, h, tex, tw, th, 0.6f, c.px, c.py);
        MP_Params bw = OverlayRecord();
        bw.p[0][0] = 0;
        bw.p[0][1] = 100;
        // Must run before the automatic point, which takes the limits from the record, and on the
        // lit picture, since the light has already moved them. The step after it then works in
        // place on ref.
        MP_MT_CalcLuminanceMinMax(float(w), float(h), ref.data(), &bw.lummin, &bw.lummax);
        ASSERT_EQ(MP_calcPixelautomaticbwpoint(w, h, ref.data(), ref.data(), 6, 6, &bw), 0);
        for (size_t i = 0; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], ref[i], 2) << i;
        }
        // The record now holds the automatic point's layout.
        EXPECT_EQ(plain.p[0][0], 0.0f);
        EXPECT_EQ(plain.p[0][1], 100.0f);
        EXPECT_EQ(plain.lummin, bw.lummin);
        EXPECT_EQ(plain.lummax, bw.lummax);
        // Rows from 2 on must be cleared: leftover sliders of the light would otherwise be read as
        // entries of the automatic point's layout. Row 1 is left out, as it is reserved for the
        // shape.
        for (int row = 2; row < MP_MAX_PARAMETER; ++row)
            for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) {
                ASSERT_EQ(plain.p[row][i], 0.0f) << row;
            }
        // Layered, with a shape.
        MP_Params layered = p;
        layered.p[6][0] = 3;
        layered.p[6][1] = 80;
        // Kept aside because the call overwrites layered, and the expected shape row has to be
        // built from the record as it was passed in.
        const MP_Params given = layered;
        in = img;
        ASSERT_EQ(MP_calcPixelStructureLight(w, h, in.data(), out.data(), 6, 6, &layered), 0);
        EXPECT_EQ(layered.p[0][0], 3.0f);
        EXPECT_FLOAT_EQ(layered.p[0][1], 80.0f);
        // Row 1 holds the shape row as given, prepared by the automatic point.
        MP_Params shapes = given;
        std::memcpy(shapes.p[1], given.p[7], sizeof shapes.p[1]);
        // The shape row is prepared for this picture size before the comparison; the bare copy of
        // row 7 wouldn't match.
        MP_calcGeometryPrepare(w, h, 1, &shapes);
        EXPECT_EQ(0, std::memcmp(layered.p[1], shapes.p[1], sizeof layered.p[1]));
        // Guards against a match by accident: the row with a shape must differ from the one left
        // by the plain call.
        EXPECT_NE(0, std::memcmp(layered.p[1], plain.p[1], sizeof layered.p[1]));
    }
    std::free(tex);
}

TEST_F(StructureOverlays, StructureLightReturnsTheAutomaticPointsFailure)
{
    const int w = 20, h = 16;
    PutFlat48(110, 512, 512, 30000, 20000, 10000);
    const Image img = structtex::DetailImage(w, h);
    // The first request is the automatic point's table: nothing written.
    Image in = img, out(img.size(), 7);
    MP_Params p = StructLightRecord(0.5f, 0.5f, 0.5f);
    MP_SetAllocFailAt(1);
    EXPECT_EQ(MP_calcPixelStructureLight(w, h, in.data(), out.data(), 6, 6, &p), -1);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(out, Image(img.size(), 7));
    // The automatic point's own request failing is its code.
    p = StructLightRecord(0.5f, 0.5f, 0.5f);
    MP_SetAllocFailAt(2);
    // Only the return code is checked in this case; the destination may have been written by the
    // time the second request fails.
    EXPECT_EQ(MP_calcPixelStructureLight(w, h, in.data(), out.data(), 6, 6, &p), -1);
    MP_SetAllocFailAt(0);
}

TEST_F(StructureOverlays, EmptyAndRefusedSlotsLeaveTheDestination)
{
    // The sizes are those each kernel expects of its slot, so each refused variant below differs
    // from a valid texture in one respect.
    struct
    {
        const char* kernel;
        int slot, tw, th;
        MP_Params p;
    } const cases[] = {
        {"MP_calcPixelStructureTone", 140, 128, 128, ToneRecord(0.5f, 0.1f, 0.1f)},
        {"MP_calcPixelStructureDust", 61, 512, 512, DustRecord(0.5f, 0.3f, 0.9f, 0.5f)},
        {"MP_calcPixelStructureLight", 110, 512, 512, StructLightRecord(0.5f, 0.5f, 0.5f)},
    };
    const int w = 14, h = 11;
    const Image img = structtex::DetailImage(w, h);
    for (const auto& c : cases)
        for (structtex::Hostile hostile : structtex::kHostile) {
            SCOPED_TRACE(std::string(c.kernel) + " " + structtex::HostileName(hostile));
            switch (hostile) {
            case structtex::Hostile::Empty: Empty(c.slot); break;
            case structtex::Hostile::OneByOne: PutRaw(c.slot, 1, 1, 6); break;
            case structtex::Hostile::Rgb48: PutRaw(c.slot, c.tw, c.th, 3); break;  // 8-bit where RGB48 belongs
            // One row less than expected: the width and texel size are right, so a check of those
            // two alone would read past the end of the block.
            case structtex::Hostile::RowShort: PutRaw(c.slot, c.tw, c.th - 1, 6); break;
            }
            // Each kernel must refuse before its first write, so the destination still holds the 7
            // it was filled with in all values.
            EXPECT_EQ(optest::RunOp(c.kernel, w, h, img, c.p, -1), Image(img.size(), 7));
        }
}

}  // namespace

}  // namespace structure_overlays_test
