// Bokeh and light bokeh with disc, ring and row kernels in their texture
// slots: the shape bytes, slot choice, the reduce-and-enlarge path worked out
// with the engine's resampler and sampler, and what the gather spreads where.
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/operators/structure/mp_structure_blur.h"
#include "tests/engine/operators/structure_texture_test_util.h"

#include <algorithm>
#include <cmath>
#include <string>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace structure_bokeh_test {

namespace {

using optest::At;
using optest::Image;
using structtex::Kernel;

class StructureBokeh : public structtex::TextureTest
{
};

// "Typ", "Unschärfe", "Winkel", "Leuchten", "Sättigung", "Präzision", combo.
MP_Params BokehParams(float typ, float blur, float glow = 0.25f, float sat = 0.5f, float angle = 0.5f)
{
    MP_Params p{};
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.loopstep = 1;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 8.0f;
    p.p[0][0] = typ;
    p.p[1][0] = blur;
    p.p[2][0] = angle;
    p.p[3][0] = glow;
    p.p[4][0] = sat;
    p.p[5][0] = 0.5f;
    p.p[6][0] = 0;
    p.p[6][1] = 100;
    return p;
}

// A dark image with a bright square of side d centred at (cx, cy).
Image BokehDotImage(int w, int h, int cx, int cy, int d)
{
    Image img = optest::Grey(w, h, 1000);
    for (int y = cy - d / 2; y <= cy + d / 2; ++y)
        for (int x = cx - d / 2; x <= cx + d / 2; ++x)
            optest::SetPixel(img, w, x, y, 65535, 65535, 65535);
    return img;
}

TEST_F(StructureBokeh, ShapeIsTurnedAndBoundedPerRow)
{
    // High bytes of the green channel; the low byte and the other channels
    // must not count.
    const int bytes[4][4] = {{0, 50, 60, 3}, {5, 8, 2, 0}, {90, 0, 0, 9}, {100, 110, 120, 130}};
    unsigned short kernel[4 * 4 * 3];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            unsigned short* px = kernel + (y * 4 + x) * 3;
            px[0] = 0xFFFF;
            px[1] = static_cast<unsigned short>((bytes[y][x] << 8) | 0xFF);
            px[2] = 0x7777;
        }
    unsigned char shape[4 * 6];
    ASSERT_EQ(MP_CreateBokehShape(kernel, shape, 4, 4), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(shape[15 - (y * 4 + x)], bytes[y][x]) << x << "," << y;
    // Rows of the turned shape: first and last column above 8; an empty row (w, 0).
    const unsigned char first[4] = {0, 0, 4, 1}, last[4] = {3, 3, 0, 2};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(shape[16 + r], first[r]) << r;
        EXPECT_EQ(shape[20 + r], last[r]) << r;
    }
    // Sizes the byte lists cannot hold: nothing written.
    std::vector<unsigned short> wide(300 * 2 * 3, 0xFFFF);
    std::vector<unsigned char> out(300 * 4, 0xAB);
    for (const auto& [w, h] : {std::pair{256, 1}, std::pair{4, 5}, std::pair{0, 0}, std::pair{3, -1}}) {
        EXPECT_EQ(MP_CreateBokehShape(wide.data(), out.data(), w, h), -1) << w << "x" << h;
        EXPECT_EQ(out, std::vector<unsigned char>(300 * 4, 0xAB));
    }
    EXPECT_EQ(MP_CreateBokehShape(nullptr, out.data(), 4, 4), -1);
}

TEST_F(StructureBokeh, TypChoosesTheSlot)
{
    const struct
    {
        const char* name;
        float typ;
        int slot;
        bool light;
    } cases[] = {
        {"MP_calcPixelBokehBlur", 0.0f, 68, false},   {"MP_calcPixelBokehBlur", 0.5f, 83, false},
        {"MP_calcPixelBokehBlur", 1.0f, 99, false},   {"MP_calcPixelBokehLight", 0.0f, 660, true},
        {"MP_calcPixelBokehLight", 0.5f, 668, true},  {"MP_calcPixelBokehLight", 1.0f, 677, true},
    };
    const int w = 20, h = 14;
    const Image img = structtex::DetailImage(w, h);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.typ));
        EXPECT_EQ(MP_BokehSlot(c.typ, c.light), c.slot);
        const MP_Params p = BokehParams(c.typ, 0.5f);
        // Only the neighbours filled: refused, the destination untouched.
        PutKernel(c.slot - 1, Kernel::Disc);
        PutKernel(c.slot + 1, Kernel::Disc);
        EXPECT_EQ(optest::RunOp(c.name, w, h, img, p, -1), Image(img.size(), 7));
        PutKernel(c.slot, Kernel::Disc);
        EXPECT_NE(optest::RunOp(c.name, w, h, img, p), Image(img.size(), 7));
        // A slot of another size or format is refused as well.
        PutRaw(c.slot, 300, 10, 6);
        EXPECT_EQ(optest::RunOp(c.name, w, h, img, p, -1), Image(img.size(), 7));
        PutRaw(c.slot, 64, 64, 3);
        EXPECT_EQ(optest::RunOp(c.name, w, h, img, p, -1), Image(img.size(), 7));
        Empty(c.slot);
        Empty(c.slot - 1);
        Empty(c.slot + 1);
    }
}

TEST_F(StructureBokeh, NoBlurIsTheSourceReducedAndEnlarged)
{
    const int w = 50, h = 36;
    const Image img = structtex::DetailImage(w, h);
    PutKernel(68, Kernel::Disc);
    // "Präzision" 0.5: t = 0.4.
    const int sw = int(float(w) * 0.4f), sh = int(float(h) * 0.4f);
    Image small(size_t(sw) * sh * 3);
    ASSERT_EQ(MP_MT_ResampleRegion(float(sw), float(sh), float(sw), float(w), float(h), 0, 0, float(w), float(h),
                                   img.data(), small.data()),
              0);
    // The gather of size 0 writes each small pixel back through the unit scale.
    small = optest::RoundTrip(small);
    for (float sat : {0.5f, 0.0f, 1.0f}) {
        SCOPED_TRACE(sat);
        const float b = (1.0f - sat) * 2.0f - 1.0f;
        const Image out = optest::RunOp("MP_calcPixelBokehBlur", w, h, img, BokehParams(0.0f, 0.0f, 0.25f, sat));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const MP_RGBFloat s = MP_BilinearRGB16Clamp(float(x) * (float(sw) / float(w)),
                                                            float(y) * float(sh) / float(h), sw, sh, small.data());
                const float m = (s.r + s.g + s.b) * 0.3333f * b;
                const float q[3] = {(1.0f - b) * s.r + m, (1.0f - b) * s.g + m, (1.0f - b) * s.b + m};
                for (int c = 0; c < 3; ++c) {
                    const float e = std::min(1.0f, std::max(0.0f, q[c] * 1.0f + (1.0f - 1.0f) * At(img, w, x, y, c) * MP_INV65535));
                    ASSERT_EQ(At(out, w, x, y, c), int(e * 65535.0f)) << x << "," << y << " " << c;
                }
                if (sat == 0.0f) {  // the grey mean only
                    ASSERT_EQ(At(out, w, x, y, 0), At(out, w, x, y, 1));
                    ASSERT_EQ(At(out, w, x, y, 1), At(out, w, x, y, 2));
                }
            }
    }
}

TEST_F(StructureBokeh, LightBokehWithoutGlowIsTheSource)
{
    const int w = 30, h = 22;
    const Image img = structtex::DetailImage(w, h);
    PutKernel(660, Kernel::Disc);
    for (float blur : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(optest::RunOp("MP_calcPixelBokehLight", w, h, img, BokehParams(0.0f, blur, 0.0f)),
                  optest::RoundTrip(img))
            << blur;
}

TEST_F(StructureBokeh, FlatImagesStayFlat)
{
    const int w = 40, h = 30;
    PutKernel(68, Kernel::Disc);
    PutKernel(69, Kernel::Ring);
    PutKernel(70, Kernel::Row);
    for (unsigned short v : {1000, 30000, 65535})
        for (int slot : {68, 69, 70})
            for (float glow : {0.0f, 0.5f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << v << " slot " << slot << " glow " << glow);
                const Image out =
                    optest::RunOp("MP_calcPixelBokehBlur", w, h, optest::Grey(w, h, v), BokehParams((slot - 68) / 31.0f, 1.0f, glow));
                for (unsigned short o : out)
                    ASSERT_NEAR(o, v, 2);
            }
}

TEST_F(StructureBokeh, TheShapeDecidesWhereLightSpreads)
{
    const int w = 300, h = 300;
    const Image dot = BokehDotImage(w, h, 150, 150, 9);
    PutKernel(68, Kernel::Disc);
    PutKernel(69, Kernel::Ring);
    PutKernel(70, Kernel::Row);
    // "Unschärfe" 1: the shape is 128 small pixels (320 px) wide.
    const Image disc = optest::RunOp("MP_calcPixelBokehBlur", w, h, dot, BokehParams(0.0f, 1.0f));
    const Image ring = optest::RunOp("MP_calcPixelBokehBlur", w, h, dot, BokehParams(1.0f / 31.0f, 1.0f));
    // The ring has a hole: the dot's own neighbourhood stays dark there.
    EXPECT_GT(At(disc, w, 150, 140), At(ring, w, 150, 140) + 200);
    EXPECT_NEAR(At(ring, w, 150, 140), 1000, 3);
    // 100 px off the dot lies on the ring.
    EXPECT_GT(At(ring, w, 250, 150), 1300);
    // Light bokeh with "Leuchten" high blooms more than the plain bokeh.
    PutKernel(660, Kernel::Disc);
    const Image light = optest::RunOp("MP_calcPixelBokehLight", w, h, dot, BokehParams(0.0f, 1.0f, 0.625f));
    EXPECT_NE(light, disc);
    // The row at the middle "Winkel" stays about flat: the dot spreads
    // sideways, not up or down.
    const Image row = optest::RunOp("MP_calcPixelBokehBlur", w, h, dot, BokehParams(2.0f / 31.0f, 1.0f));
    int brightest = 0;
    for (int y = 130; y <= 170; ++y)
        brightest = std::max(brightest, int(At(row, w, 230, y)));
    EXPECT_GT(brightest, 1300);
    EXPECT_NEAR(At(row, w, 150, 250), 1000, 3);
    EXPECT_NEAR(At(row, w, 150, 50), 1000, 3);
    // "Leuchten" 1 lets the bright dot dominate more than "Leuchten" 0.
    const Image flatWeights = optest::RunOp("MP_calcPixelBokehBlur", w, h, dot, BokehParams(0.0f, 1.0f, 0.0f));
    const Image brightWeights = optest::RunOp("MP_calcPixelBokehBlur", w, h, dot, BokehParams(0.0f, 1.0f, 1.0f));
    EXPECT_GT(At(brightWeights, w, 180, 150), At(flatWeights, w, 180, 150) + 1000);
}

// Requests until the armed hook fires (0 when it is off); disarms it.
int RequestsLeft()
{
    for (int i = 1; i <= 64; ++i)
        if (MP_AllocRequestFails())
            return i;
    MP_SetAllocFailAt(0);
    return 0;
}

TEST_F(StructureBokeh, InnerLanesMatchTheWalkBitForBit)
{
    // Wide enough for whole blocks of sixteen small pixels away from the
    // edges. Failing the planes request makes every pixel walk alone; the
    // inner blocks summed in lanes must give the same bits.
    const int w = 170, h = 110;
    const Image img = structtex::DetailImage(w, h);
    PutKernel(68, Kernel::Disc);
    PutKernel(69, Kernel::Ring);
    PutKernel(660, Kernel::Ring);
    const struct
    {
        const char* name;
        float typ, blur;
        bool layered;
        int planes;  // the planes request: after the kernel copy, shape, scratch (and small images)
    } cases[] = {
        {"MP_calcPixelBokehBlur", 0.0f, 0.1f, false, 6},          // gather 12
        {"MP_calcPixelBokehBlur", 0.0f, 0.27f, false, 6},         // 34: one inner block a row
        {"MP_calcPixelBokehBlur", 1.0f / 31.0f, 0.2f, true, 6},   // ring, layered
        {"MP_calcPixelBokehLight", 0.0f, 0.12f, false, 4},        // odd gather 15
        {"MP_calcPixelBokehLight", 0.0f, 0.23f, false, 4},        // 29
        {"MP_calcPixelBokehLight", 0.0f, 0.2f, true, 4},          // layered: the blur's gather
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " blur " << c.blur << " layered " << c.layered);
        MP_Params p = BokehParams(c.typ, c.blur, 0.7f, 0.3f);
        if (c.layered) {
            p.p[6][0] = 5;
            p.p[6][1] = 70;
        }
        for (int threads : {1, 3}) {
            MP_InitThreadCount(threads);
            // The lane run asks for the planes and the taps, nothing more.
            MP_SetAllocFailAt(c.planes + 2);
            const Image lanes = optest::RunOp(c.name, w, h, img, p);
            ASSERT_EQ(RequestsLeft(), 1);
            MP_SetAllocFailAt(c.planes);
            const Image walk = optest::RunOp(c.name, w, h, img, p);
            MP_SetAllocFailAt(0);
            EXPECT_NE(walk, optest::RoundTrip(img));
            ASSERT_EQ(lanes.size(), walk.size());
            int differ = 0;
            for (size_t i = 0; i < walk.size(); ++i)
                differ += lanes[i] != walk[i];
            EXPECT_EQ(differ, 0) << threads << " threads";
        }
    }
}

TEST_F(StructureBokeh, ThreadsInPlaceShapesAndFailures)
{
    const int w = 61, h = 170;
    const Image img = structtex::DetailImage(w, h);
    PutKernel(68, Kernel::Ring);
    PutKernel(660, Kernel::Disc);
    const struct
    {
        const char* name;
        int buffers;  // kernel copy, shape, scratch (and the small images)
    } ops[] = {{"MP_calcPixelBokehBlur", 5}, {"MP_calcPixelBokehLight", 3}};
    for (const auto& op : ops) {
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(testing::Message() << op.name << " mode " << mode);
            MP_Params p = BokehParams(0.0f, 0.8f, 0.5f, 0.3f);
            if (mode >= 1) {
                p.p[6][0] = 5;
                p.p[6][1] = 70;
            }
            if (mode == 2)
                optest::AddCentreShape(&p, 7);
            MP_InitThreadCount(1);
            const Image one = optest::RunOp(op.name, w, h, img, p);
            EXPECT_NE(one, optest::RoundTrip(img));
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(optest::RunOp(op.name, w, h, img, p), one) << threads;
            }
            EXPECT_EQ(optest::RunInPlace(op.name, w, h, img, p), one);
            if (mode == 2) {
                // Outside every shape the source comes back through the unit scale.
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(At(one, w, 0, 0, c), optest::RoundTrip(At(img, w, 0, 0, c)));
            }
        }
        const MP_Params p = BokehParams(0.0f, 0.8f);
        for (int fail = 1; fail <= op.buffers; ++fail) {
            SCOPED_TRACE(testing::Message() << op.name << " failing request " << fail);
            MP_SetAllocFailAt(fail);
            EXPECT_EQ(optest::RunOp(op.name, w, h, img, p, -1), Image(img.size(), 7));
            MP_SetAllocFailAt(0);
        }
        // Images of a few pixels: one small pixel a side, no index below 0.
        for (int side : {1, 2, 3}) {
            const Image tiny = structtex::DetailImage(side, side);
            MP_Params big = BokehParams(0.0f, 1.0f);
            optest::AddCentreShape(&big, 7);
            optest::RunOp(op.name, side, side, tiny, big);
            optest::RunOp(op.name, side, side, tiny, BokehParams(0.0f, 1.0f));
        }
    }
}

}  // namespace

}  // namespace structure_bokeh_test
