// The eight texture-structure overlays as a table: slots of "Typ", no
// displacement without "Unschärfe", no emboss without "Prägung", the paper
// tint, stone's direct path, puzzle's stretch, refused slots, threads,
// in place and abort.
#include "engine/imaging/mp_samplers.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "tests/engine/operators/structure_texture_test_util.h"

#include <algorithm>
#include <cmath>
#include <thread>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace texture_structure_test {

namespace {

using optest::At;
using optest::Image;
using structtex::Pattern;
using structtex::Texture;

// One row per kernel tells the table-driven tests where that kernel keeps its sliders. The row
// fields index MP_Params::p, and -1 marks a slider the kernel does not have, so it must be tested
// before indexing.
struct OverlayKernel
{
    const char* name;
    int first;       // first slot
    // Added to first this gives the last slot: cloth runs from 4 to 4 + 6 = 10.
    int types;       // slots - 1
    int embossRow;
    int blurRow;     // -1: no "Unschärfe"
    int comboRow;
    int lightRow;    // -1: no light
};

// Several tests pick entries by position: 0 is cloth, 3 stone, 4 paper and 7 puzzle, so the order
// must hold when a row is added. The slot ranges do not overlap, so a texture left behind by one
// kernel never fills a slot of another.
const OverlayKernel kOverlays[] = {
    {"MP_calcPixelStructureCloth", 4, 6, 2, 3, 4, -1},  {"MP_calcPixelStructureLinen", 46, 6, 2, 3, 4, -1},
    {"MP_calcPixelStructureCrack", 11, 6, 2, 3, 4, -1}, {"MP_calcPixelStructureStone", 200, 27, 2, 3, 6, -1},
    {"MP_calcPixelStructurePaper", 18, 6, 2, -1, 4, -1}, {"MP_calcPixelStructureMetal", 25, 6, 2, 3, 5, 4},
    {"MP_calcPixelStructureWave", 400, 3, 1, 2, 4, 3},  {"MP_calcPixelStructurePuzzle", 33, 6, 2, -1, 4, 3},
};

// The three predicates recognise a kernel by its first slot, so a changed slot number in the table
// has to be changed here too.
bool IsStone(const OverlayKernel& k)
{
    return k.first == 200;
}
bool IsPaper(const OverlayKernel& k)
{
    return k.first == 18;
}
bool IsPuzzle(const OverlayKernel& k)
{
    return k.first == 33;
}

// The catalogue defaults of the kernel with "Typ" at typ.
MP_Params OverlayParams(const OverlayKernel& k, float typ = 0.0f)
{
    // Value-initialised, so every slider not set below is zero.
    MP_Params p{};
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = typ;
    // Row 1 is skipped when it holds the emboss slider, as it does for the wave; otherwise it gets
    // its own default.
    if (k.embossRow != 1)
        p.p[1][0] = IsStone(k) ? 0.25f : (IsPuzzle(k) ? 0.0f : 0.1f);
    p.p[k.embossRow][0] = 0.5f;
    if (k.blurRow >= 0)
        p.p[k.blurRow][0] = k.first == 400 ? 0.5f : 0.25f;
    if (k.lightRow >= 0) {
        // A light value of 0.5 means no tilt: the puzzle's 0.9 and 0.1 become the 0.4 and -0.4
        // that its hand calculation uses further down.
        p.p[k.lightRow][0] = IsPuzzle(k) ? 0.9f : 0.75f;
        p.p[k.lightRow][1] = IsPuzzle(k) ? 0.1f : 0.25f;
    }
    // White tint in columns 2 to 4; the paper test overwrites these to try black and red.
    if (IsPaper(k))
        p.p[3][2] = p.p[3][3] = p.p[3][4] = 1.0f;
    if (IsStone(k))
        p.p[5][0] = p.p[5][1] = 0.5f;
    // Column 0 is the layer method and column 1 the opacity in percent, so the default is the
    // plain method at full strength.
    p.p[k.comboRow][0] = 0;
    p.p[k.comboRow][1] = 100;
    return p;
}

class TextureStructure : public structtex::TextureTest
{
protected:
    // Takes the size from the slot's own format, so the texture fits whichever slot is asked for.
    // The ASSERT leaves only this helper when it fails; the calling test carries on.
    void PutOverlay(int slot, const Texture& t)
    {
        int w = 0, h = 0, bpp = 0;
        ASSERT_TRUE(MP_StructureTextureFormat(slot, &w, &h, &bpp)) << slot;
        PutTexture(slot, w, h, t);
    }
    // Builds the unusable slot contents relative to the proper format: no image, a single pixel,
    // the right size at 6 bytes per pixel, or the right width with one row missing. The last two
    // differ from a valid texture in one property only.
    void PutHostile(int slot, structtex::Hostile h)
    {
        int w = 0, hh = 0, bpp = 0;
        MP_StructureTextureFormat(slot, &w, &hh, &bpp);
        switch (h) {
        case structtex::Hostile::Empty: Empty(slot); break;
        case structtex::Hostile::OneByOne: PutRaw(slot, 1, 1, 3); break;
        case structtex::Hostile::Rgb48: PutRaw(slot, w, hh, 6); break;
        case structtex::Hostile::RowShort: PutRaw(slot, w, hh - 1, 3); break;
        }
    }
};

TEST_F(TextureStructure, TypSelectsFirstAndLastSlot)
{
    const Image img = structtex::DetailImage(16, 12);
    for (const OverlayKernel& k : kOverlays) {
        for (float typ : {0.0f, 1.0f}) {
            SCOPED_TRACE(std::string(k.name) + " typ " + std::to_string(typ));
            // For cloth, typ 0 selects slot 4 and typ 1 selects slot 10; other is the opposite end
            // of the range.
            const int slot = k.first + (typ > 0 ? k.types : 0);
            const int other = k.first + (typ > 0 ? 0 : k.types);
            PutOverlay(other, Texture{Pattern::Checker, 40, 200, 90});
            // With only the opposite end filled, a kernel that looked up the wrong slot would
            // succeed here instead of returning -1 with the destination still at its fill value 7.
            Empty(slot);
            EXPECT_EQ(optest::RunOp(k.name, 16, 12, img, OverlayParams(k, typ), -1), Image(img.size(), 7));
            PutOverlay(slot, Texture{Pattern::Checker, 40, 200, 90});
            const Image out = optest::RunOp(k.name, 16, 12, img, OverlayParams(k, typ));
            EXPECT_NE(out, Image(img.size(), 7));
            // Clears the opposite end again, so the next typ starts without the texture this round
            // put there.
            Empty(other);
        }
    }
}

// Changing one source pixel changes only that pixel when nothing is displaced;
// a flat texture shifts every sample point by the same few pixels otherwise.
TEST_F(TextureStructure, NoUnschaerfeNoDisplacement)
{
    const int w = 64, h = 48;
    const Image img = structtex::DetailImage(w, h);
    Image poked = img;
    // The changed pixel sits in the middle, so its shifted copy still lands inside the image.
    // Cloth at blur 1 with green 220 has G = 220 * 256 / 65535 = 0.859 and moves the sample by (2G
    // - 1) * 20 = 14.4 pixels on each axis.
    optest::SetPixel(poked, w, 32, 24, 65535, 0, 65535);
    for (const OverlayKernel& k : kOverlays) {
        // Paper and puzzle have no such slider and are left out.
        if (k.blurRow < 0)
            continue;
        SCOPED_TRACE(k.name);
        PutOverlay(k.first, Texture{Pattern::Flat, 30, 220, 200});
        // Zero must leave the samples in place and the second value must move them; the wave gets
        // a much smaller one than the others.
        for (float blur : {0.0f, k.first == 400 ? 0.02f : 1.0f}) {
            MP_Params p = OverlayParams(k);
            p.p[k.blurRow][0] = blur;
            const Image a = optest::RunOp(k.name, w, h, img, p);
            const Image b = optest::RunOp(k.name, w, h, poked, p);
            // Counts pixels other than the changed one whose red or green differs between the two
            // runs. Any such pixel must have read its colour from somewhere else.
            int changed = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    changed += (x != 32 || y != 24) &&
                               (At(a, w, x, y) != At(b, w, x, y) || At(a, w, x, y, 1) != At(b, w, x, y, 1));
            if (blur == 0.0f) {
                EXPECT_EQ(changed, 0);
            } else {
                EXPECT_GT(changed, 0);
            }
        }
    }
}

TEST_F(TextureStructure, NoPraegung)
{
    const int w = 20, h = 14;
    Image img = structtex::DetailImage(w, h);
    // A bright pixel with one channel at full scale, so the puzzle's gain has something to clip.
    optest::SetPixel(img, w, 3, 3, 60000, 65535, 10);
    for (const OverlayKernel& k : kOverlays) {
        SCOPED_TRACE(k.name);
        PutOverlay(k.first, Texture{Pattern::Ramp});
        MP_Params p = OverlayParams(k);
        p.p[k.embossRow][0] = 0.0f;
        const Image out = optest::RunOp(k.name, w, h, img, p);
        if (IsPuzzle(k)) {
            for (size_t i = 0; i < img.size(); ++i) {
                // With emboss 0 the puzzle's power term has exponent 0 and becomes 1, which leaves
                // the constant gain 1.2. A value of 10 gives 12, while 60000 gives 72000 and is
                // held at 65535.
                const float v = 1.2f * float(img[i]);
                ASSERT_EQ(out[i], static_cast<unsigned short>(v < 65535.0f ? int(v) : 65535)) << i;
            }
        } else if (IsPaper(k) || k.first == 25 || k.first == 400) {
            // Metal and wave still carry the non-zero blur default from OverlayParams, yet the
            // image must come back to within one level, unlike for the four kernels in the last
            // branch.
            for (size_t i = 0; i < img.size(); ++i)
                ASSERT_LE(std::abs(int(out[i]) - int(img[i])), 1) << i;
        } else {
            // Cloth, linen, crack and stone only displace: colours are unscaled.
            EXPECT_NE(out, img);
        }
    }
}

TEST_F(TextureStructure, EmbossByHandOnAFlatTexture)
{
    // Without displacement pixel x f, f from the flat texture's green 200.
    const int w = 6, h = 5;
    const Image img = structtex::DetailImage(w, h);
    // An 8-bit texel counts as its value times 256 over 65535, so green 200 is 0.7813 rather than
    // 200 / 255.
    const double G = 200.0 * 256.0 / 65535.0;
    struct Case
    {
        // Index into kOverlays. With emboss 0.5 the first three give f = 0.5 + 1.8 * 0.7813 * 0.5
        // = 1.203, and stone with its 2.5 gives 1.477, so a channel of 10000 becomes about 12031
        // or 14766.
        int kernel;
        double f;
    } cases[] = {{0, 1 - 0.5 + 1.8 * G * 0.5}, {1, 1 - 0.5 + 1.8 * G * 0.5}, {2, 1 - 0.5 + 1.8 * G * 0.5},
                 {3, 1 - 0.5 + 2.5 * G * 0.5}};
    for (const Case& c : cases) {
        const OverlayKernel& k = kOverlays[c.kernel];
        SCOPED_TRACE(k.name);
        PutOverlay(k.first, Texture{Pattern::Flat, 10, 200, 250});
        MP_Params p = OverlayParams(k);
        // Blur 0 makes each output pixel depend on its own source pixel alone, which is what
        // allows the single-factor check.
        p.p[k.blurRow][0] = 0.0f;
        const Image out = optest::RunOp(k.name, w, h, img, p);
        const Image inplace = optest::RunInPlace(k.name, w, h, img, p);
        EXPECT_EQ(inplace, out);
        for (size_t i = 0; i < img.size(); ++i)
            ASSERT_NEAR(out[i], std::min(65535.0, std::floor(img[i] * c.f)), 1.0) << i;
    }
}

// Cloth's plain path restated per pixel with the public samplers: the green
// of the tiled texture (wrapped on both axes) sets the emboss factor and the
// displacement of the source sample. A noise texture, so every texel row and
// column tells; odd image sizes, several settings, one thread and several.
TEST_F(TextureStructure, ClothGivesTheBytesOfItsScalarStatement)
{
    const OverlayKernel& k = kOverlays[0];
    int tw = 0, th = 0, bpp = 0;
    ASSERT_TRUE(MP_StructureTextureFormat(k.first, &tw, &th, &bpp));
    // The test does not free this block itself: it is passed on to the slot below.
    auto* tex = static_cast<unsigned char*>(std::malloc(size_t(tw) * size_t(th) * 3));
    uint32_t seed = 99;
    for (size_t i = 0; i < size_t(tw) * size_t(th) * 3; ++i) {
        // A fixed seed keeps the noise the same on every run. The top bits are used because the
        // low bits of a generator modulo a power of two repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        tex[i] = static_cast<unsigned char>(seed >> 24);
    }
    MP_UI_SetImageSlot(k.first, tw, th, tex, 3);
    // The slot is filled directly here instead of through PutOverlay, so it is entered in the
    // fixture's set by hand.
    m_slots.insert(k.first);
    const int w = 53, h = 41;
    Image img(size_t(w) * h * 3);
    for (auto& v : img) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<unsigned short>(seed >> 16);
    }
    struct SCase
    {
        // The third case has blur 0 and so takes the branch without displacement.
        float size, emboss, blur;
    } cases[] = {{0.1f, 0.5f, 0.25f}, {0.6f, 0.9f, 1.0f}, {0.0f, 0.3f, 0.0f}};
    for (const SCase& c : cases) {
        MP_Params p = OverlayParams(k);
        p.p[1][0] = c.size;
        p.p[k.embossRow][0] = c.emboss;
        p.p[k.blurRow][0] = c.blur;
        // The texture repeats scale times along the shorter side. Size 0.1 gives scale 1.5, and
        // with the shorter side of 41 pixels one pixel step covers tw * 1.5 / 41 texels.
        const float W = float(w), H = float(h), scale = 1.0f + 5.0f * c.size, m = (W < H ? W : H) * 1.0f;
        const float sx = float(tw) * scale / m, sy = float(th) * scale / m;
        // Puts texel 0 at the image centre. Pixels left of or above it get negative coordinates,
        // which is why the green sampler has to wrap.
        const float ox = W * 0.5f * sx + float(tw) * 0.0f, oy = H * 0.5f * sy + float(th) * 0.0f;
        // The largest shift in pixels: blur 0.25 gives 5, and since G lies between 0 and just
        // under 1, d stays between -5 and 5.
        const float e = c.emboss, a = 20.0f * c.blur * 1.0f;
        Image want(img.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (size_t(y) * w + x) * 3;
                const float G = MP_BilinearGreen8Wrap(float(x) * sx - ox, float(y) * sy - oy, tw, th, tex);
                const float f = 1.0f - e + 1.8f * G * e;
                MP_RGBFloat s{img[i] * MP_INV65535, img[i + 1] * MP_INV65535, img[i + 2] * MP_INV65535};
                if (a != 0.0f) {
                    // Green 0.5 is the neutral point. Brighter texels take the source from the
                    // lower left and darker ones from the upper right, with coordinates clamped at
                    // the border.
                    const float d = (2.0f * G - 1.0f) * a;
                    s = MP_BilinearRGB16Clamp(float(x) - d, float(y) + d, w, h, img.data());
                }
                // The comparison is exact, so the order of the float operations matters: factor
                // first, then clamp, then scale and truncate. A rearranged formula may differ in
                // the last bit.
                const float F[3] = {s.r * f, s.g * f, s.b * f};
                for (int ch = 0; ch < 3; ++ch)
                    want[i + size_t(ch)] = static_cast<unsigned short>(int(std::clamp(F[ch], 0.0f, 1.0f) * 65535.0f));
            }
        for (int threads : {1, 3}) {
            MP_InitThreadCount(threads);
            EXPECT_EQ(optest::RunOp(k.name, w, h, img, p), want)
                << "size " << c.size << " emboss " << c.emboss << " blur " << c.blur << " threads " << threads;
        }
    }
}

TEST_F(TextureStructure, StoneDirectPathEqualsScratchPath)
{
    const OverlayKernel& k = kOverlays[3];
    PutOverlay(200, Texture{Pattern::Disc, 10, 180, 250});
    const int w = 40, h = 30;
    const Image img = structtex::DetailImage(w, h);
    MP_Params p = OverlayParams(k);
    // Small but not zero, and it must still give the bytes of the run with blur 0 further down.
    p.p[3][0] = 0.0005f;  // direct into the destination
    const Image direct = optest::RunOp(k.name, w, h, img, p);
    EXPECT_EQ(optest::RunInPlace(k.name, w, h, img, p), direct);
    // The scratch path with no displacement: a layered run that keeps the effect.
    p.p[3][0] = 0.0f;
    p.p[6][0] = optest::kKeepMethod;
    EXPECT_EQ(optest::RunOp(k.name, w, h, img, p), direct);
    // A failed block or scratch request refuses untouched (ASan checks both blocks are freed).
    p = OverlayParams(k);
    // Makes the first, second and third allocation fail in turn, each time expecting -1 and a
    // destination still full of 7.
    for (int n = 1; n <= 3; ++n) {
        MP_SetAllocFailAt(n);
        EXPECT_EQ(optest::RunOp(k.name, w, h, img, p, -1), Image(img.size(), 7)) << n;
        // Switches the forced failure off again before the next run.
        MP_SetAllocFailAt(0);
    }
}

TEST_F(TextureStructure, PaperBlackTintActsAsWhite)
{
    const OverlayKernel& k = kOverlays[4];
    PutOverlay(18, Texture{Pattern::Ramp});
    const Image img = structtex::DetailImage(30, 20);
    MP_Params white = OverlayParams(k);
    MP_Params black = white;
    // All three tint channels at zero must give the same picture as all three at one.
    black.p[3][2] = black.p[3][3] = black.p[3][4] = 0.0f;
    EXPECT_EQ(optest::RunOp(k.name, 30, 20, img, black), optest::RunOp(k.name, 30, 20, img, white));
    MP_Params red = white;
    // Only green and blue are zero here, so the tint must show; the black rule must not fire on
    // single zero channels.
    red.p[3][3] = red.p[3][4] = 0.0f;
    EXPECT_NE(optest::RunOp(k.name, 30, 20, img, red), optest::RunOp(k.name, 30, 20, img, white));
}

TEST_F(TextureStructure, PuzzleStretchesToTheImageAspect)
{
    const OverlayKernel& k = kOverlays[7];
    // Slot 33 is 1024 x 768, slot 34 768 x 1024: both span the whole image once.
    struct Case
    {
        // Typ is a fraction of the slot range: 1/6 of the puzzle's 6 steps is one step, 33 + 1 =
        // 34.
        float typ;
        int slot, w, h, tw, th;
    } cases[] = {{0.0f, 33, 64, 48, 1024, 768}, {1.0f / 6.0f, 34, 48, 64, 768, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        PutOverlay(c.slot, Texture{Pattern::Ramp});
        const Image img = optest::Grey(c.w, c.h, 30000);
        MP_Params p = OverlayParams(k, c.typ);
        const float e = 0.5f, lx = 0.4f, ly = -0.4f;
        const Image out = optest::RunOp(k.name, c.w, c.h, img, p);
        for (int y = 0; y < c.h; y += 7)
            for (int x = 0; x < c.w; x += 5) {
                // Texel (x tw / W, y th / H) exactly: the ramp's channels there.
                const int ty = y * c.th / c.h;
                // The ramp changes along y only. Both cases have 16 texel rows per image row, so y
                // = 7 in the first case reads row 112, whose byte is 112 * 255 / 767 = 37, and T0
                // is 0.1445.
                const float T0 = float((ty * 255 / (c.th - 1)) * 256) / 65535.0f;
                const float T2 = float(((255 - ty * 255 / (c.th - 1))) * 256) / 65535.0f;
                const float wv = T0 - 0.5f, vv = T2 - 0.5f;
                // Cosine of the angle between the surface vector (wv, vv, 2) and the light vector
                // (lx, ly, 1). For y = 7 in the first case wv is -0.355 and vv 0.352, which gives
                // K = 0.725.
                const float K = (wv * lx + vv * ly + 2.0f) / std::sqrt((wv * wv + vv * vv + 4.0f) * (lx * lx + ly * ly + 1.0f));
                // K is first cut to a 16-bit level, then raised to 4e = 2 and scaled by 1.2. K =
                // 0.725 gives B = 0.63, so grey 30000 comes out near 18900.
                const float B = std::pow(float(int(K * 65535.0f)) / 65535.0f, 4.0f * e) * 1.2f;
                EXPECT_NEAR(At(out, c.w, x, y), std::min(65535.0f, B * 30000.0f), 2.0f) << x << "," << y;
            }
    }
}

TEST_F(TextureStructure, HostileSlotsAreRefusedUntouched)
{
    const Image img = structtex::DetailImage(10, 9);
    for (const OverlayKernel& k : kOverlays)
        for (structtex::Hostile h : structtex::kHostile) {
            SCOPED_TRACE(std::string(k.name) + " " + structtex::HostileName(h));
            PutHostile(k.first, h);
            // Source and destination are the same buffer, so comparing it with img shows that a
            // refused run wrote nothing.
            Image inplace = img;
            MP_Params p = OverlayParams(k);
            EXPECT_EQ(MP_ExecuteKernelCPU(k.name, 10, 9, inplace.data(), inplace.data(), 6, 6, &p, -1, 0, 0), -1);
            EXPECT_EQ(inplace, img);
        }
}

TEST_F(TextureStructure, SlotFreedDuringTheRun)
{
    const int w = 300, h = 200;
    const Image img = structtex::DetailImage(w, h);
    for (const OverlayKernel& k : kOverlays) {
        SCOPED_TRACE(k.name);
        PutOverlay(k.first, Texture{Pattern::Checker, 60, 190, 20});
        const Image ref = optest::RunOp(k.name, w, h, img, OverlayParams(k));
        // Filled with 7 so that a refusal after partial writing would be noticed.
        Image out(img.size(), 7), in = img;
        MP_Params p = OverlayParams(k);
        // Neither a success nor a refusal code, so a run that never stored its result cannot pass.
        int rc = 99;
        std::thread run([&] { rc = MP_ExecuteKernelCPU(k.name, w, h, in.data(), out.data(), 6, 6, &p, -1, 0, 0); });
        // The slot may go before, during or after the run. Both outcomes are accepted, the
        // complete picture or an untouched refusal, but nothing in between.
        std::thread freeing([&] { MP_FreeImageSlot(k.first); });
        // Both threads use locals by reference, so they are joined before rc and out are read.
        run.join();
        freeing.join();
        if (rc == 0) {
            EXPECT_EQ(out, ref);
        } else {
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(out, Image(img.size(), 7));
        }
    }
}

TEST_F(TextureStructure, ThreadsInPlaceLayeredAndAbort)
{
    const int w = 130, h = 530;
    const Image img = structtex::DetailImage(w, h);
    for (const OverlayKernel& k : kOverlays) {
        PutOverlay(k.first, Texture{Pattern::Checker, 60, 190, 20});
        for (bool layered : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (layered ? " layered" : " plain"));
            MP_Params p = OverlayParams(k);
            if (layered) {
                // The layered variant composes at 70 percent opacity, so the composing step is
                // covered by the thread and in-place checks too.
                p.p[k.comboRow][0] = optest::kKeepMethod;
                p.p[k.comboRow][1] = 70;
            }
            // The single-threaded result is the reference for the other thread counts and for the
            // in-place run, which still uses the 8 threads set last.
            MP_InitThreadCount(1);
            const Image one = optest::RunOp(k.name, w, h, img, p);
            EXPECT_NE(one, img);
            for (int t : {3, 8}) {
                MP_InitThreadCount(t);
                EXPECT_EQ(optest::RunOp(k.name, w, h, img, p), one) << t;
            }
            EXPECT_EQ(optest::RunInPlace(k.name, w, h, img, p), one);
        }
        MP_UI_SetCalcAbort(1);
        EXPECT_EQ(optest::RunOp(k.name, 16, 16, structtex::DetailImage(16, 16), OverlayParams(k), MP_CALCABORTED),
                  Image(16 * 16 * 3, 7));
        // The flag stays set until cleared, and the next kernel's runs would otherwise be aborted
        // as well.
        MP_UI_SetCalcAbort(0);
    }
}

}  // namespace

}  // namespace texture_structure_test
