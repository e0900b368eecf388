// Under water, Bubble-Tea, air and soap bubbles: the depth weights per row,
// the spheres' smallest radius, overlaps and uncovered pixels; the bubbles
// against a reference of the documented draws and stamps, the soap picture
// upside down, the wrap in panorama mode and an empty slot; in place against
// two buffers and the same bytes at 1, 3 and 8 threads.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdlib>

namespace creative_water_test {

namespace {

using creativetest::Image;
using creativetest::Record;

// Fixture for all tests of this file. Its teardown releases the image slots 40 to 45 that
// FillBubbleSlots sets, so no bubble picture outlives its test.
class CreativeWater : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        // This runs after each test, so also for slots that were not filled and for slot 43, which
        // the last test has freed already. The base class is torn down after the slots.
        for (int k = 40; k < 46; ++k)
            MP_FreeImageSlot(k);
        optest::OperatorTest::TearDown();
    }
};

// ---- Under water ---------------------------------------------------------------------------

MP_Params WaterRecord(float depth)
{
    MP_Params p = Record(1);
    p.p[0][0] = depth;
    return p;
}

TEST_F(CreativeWater, UnderWaterFadesRedGreenBlueByRow)
{
    // Divided by 40000, the expected weights are 0.25, 0.625 and 1.0 on row 0, and 0.225 less on
    // row 3. That drop is 0.3 * 3 / 4, so the fade grows with the row. Panorama mode must not
    // change it.
    const Image grey = optest::Grey(1, 4, 40000);
    for (int pano : {0, 1}) {
        MP_UI_SetPanoramaMode(pano);
        const Image out = optest::RunOp("MP_calcPixelUnderWater", 1, 4, grey, WaterRecord(0.5f));
        EXPECT_EQ(optest::At(out, 1, 0, 0, 0), 10000);
        EXPECT_EQ(optest::At(out, 1, 0, 0, 1), 25000);
        EXPECT_EQ(optest::At(out, 1, 0, 0, 2), 40000);
        EXPECT_EQ(optest::At(out, 1, 0, 3, 0), 1000);
        EXPECT_EQ(optest::At(out, 1, 0, 3, 1), 16000);
        EXPECT_EQ(optest::At(out, 1, 0, 3, 2), 31000);
    }
    MP_UI_SetPanoramaMode(0);
    // Depth 0: the top row keeps its colour, the bottom row has lost about
    // 30 % of its red and nothing else.
    const int h = 100;
    const Image tall = optest::Grey(3, h, 40000);
    const Image shallow = optest::RunOp("MP_calcPixelUnderWater", 3, h, tall, WaterRecord(0.0f));
    EXPECT_EQ(optest::At(shallow, 3, 1, 0, 0), 40000);
    // With the same drop of 0.3 per image height, row 99 of 100 keeps 1 - 0.297 = 0.703 of its
    // red, or 28120, which the tolerance covers.
    EXPECT_NEAR(optest::At(shallow, 3, 1, h - 1, 0), 28000, 200);
    EXPECT_EQ(optest::At(shallow, 3, 1, h - 1, 1), 40000);
}

TEST_F(CreativeWater, UnderWaterInPlaceThreadsAndOpacity)
{
    const int w = 33, h = 70;
    const Image src = creativetest::Noise(w, h, 80);
    const MP_Params p = WaterRecord(0.3f);
    const Image ref = optest::RunOp("MP_calcPixelUnderWater", w, h, src, p);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelUnderWater", w, h, src, p), ref);
    for (int threads : {1, 3}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp("MP_calcPixelUnderWater", w, h, src, p), ref) << threads;
    }
    // The opacity goes into a copy, after ref was made at the record's own opacity; ref then
    // serves as one half of the mix.
    MP_Params half = p;
    half.p[1][1] = 50.0f;
    const Image mixed = optest::RunOp("MP_calcPixelUnderWater", w, h, src, half);
    // The assertion stops at the first wrong value instead of reporting up to 6930 of them.
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(mixed[i], 0.5 * src[i] + 0.5 * ref[i], 1.5) << i;
}

// ---- Bubble-Tea --------------------------------------------------------------------------

MP_Params TeaRecord(float raster, float structure)
{
    // Raster and structure vary between the tests, while row 2 holds the same pair for all of
    // them. The opacity is in row 3.
    MP_Params p = Record(3);
    p.p[0][0] = raster;
    p.p[1][0] = structure;
    p.p[2][0] = 0.65f;
    p.p[2][1] = 0.35f;
    return p;
}

TEST_F(CreativeWater, BubbleDarkCellsKeepHalfTheRadius)
{
    // Cell c = 400 * 0.05 + 3 = 23; a nearly black cell (256 per channel) gets
    // r = (3 * 256 / 65535 + 0.5) * 0.3333 * c, lit through its own pixels.
    const int w = 400, h = 400;
    const Image dark = optest::Grey(w, h, 256);
    const Image out = optest::RunOp("MP_calcPixelBubble", w, h, dark, TeaRecord(1.0f, 1.0f));
    const float c = 23.0f;
    // The cell's average is formed as a sum over 23 * 23 pixels, scaled and divided, giving about
    // 0.0039. The radius then becomes (0.0117 + 0.5) * 0.3333 * 23, about 3.92.
    const float a = float(256 * 23 * 23) * (1.0f / 65535.0f) / float(23 * 23);
    const float r = (3.0f * a + 0.5f) * 0.3333f * c;
    // These bounds guard the test's own arithmetic: the edge must fall between the offsets 3 and
    // 4, or the loop below would check a different boundary.
    ASSERT_GT(r, 3.5f);
    ASSERT_LT(r, 4.0f);
    // The cell starts at 23 and its middle is 11 further, at 34. Neighbouring centres are 23
    // pixels away, so their small spheres cannot reach the tested offsets of -6 to 6.
    const int cx = 23 + (23 >> 1), cy = 23 + (23 >> 1);  // cell (1, 1)
    for (int dx = -6; dx <= 6; ++dx) {
        const bool covered = float(dx * dx) < r * r;
        EXPECT_EQ(optest::At(out, w, cx + dx, cy, 1) > 0, covered) << dx;
    }
}

TEST_F(CreativeWater, BubbleOverlapsShowTheHigherSurfaceEarlierCellOnTies)
{
    // c = 140 * 0.05 + 3 = 10: columns of cells alternately yellow and cyan
    // (equal brightness, equal radius 8.3). Centres at x = 5, 15; at x = 10
    // both surfaces are equally high and the earlier (yellow) cell keeps it.
    const int w = 140, h = 140;
    // Both colours have full green, so red identifies a yellow sphere and blue a cyan one.
    Image stripes(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if ((x / 10) % 2 == 0)
                optest::SetPixel(stripes, w, x, y, 65535, 65535, 0);
            else
                optest::SetPixel(stripes, w, x, y, 0, 65535, 65535);
        }
    const Image out = optest::RunOp("MP_calcPixelBubble", w, h, stripes, TeaRecord(1.0f, 0.0f));
    // Row 5 passes through the centres of the first cell row. Pixel 9 is 4 from the yellow centre
    // and 6 from the cyan one, so yellow is higher; pixel 10 is the tie.
    for (int x : {9, 10}) {
        EXPECT_GT(optest::At(out, w, x, 5, 0), 0) << x;
        EXPECT_EQ(optest::At(out, w, x, 5, 2), 0) << x;
    }
    // Pixel 11 mirrors pixel 9: it is 6 from yellow and 4 from cyan, so cyan wins although its
    // cell comes later.
    EXPECT_EQ(optest::At(out, w, 11, 5, 0), 0);
    EXPECT_GT(optest::At(out, w, 11, 5, 2), 0);
}

TEST_F(CreativeWater, BubbleUncoveredPixelsPlainBlackFullLayered)
{
    // c = 60 * 0.05 + 3 = 6: small spheres of a dark grey leave the cell corners free.
    const int w = 60, h = 60;
    const Image grey = optest::Grey(w, h, 2000);
    // The radius is (3 * 2000 / 65535 + 0.5) * 0.3333 * 6, about 1.18. The centres are at 3 and 9,
    // so the corners (0, 0) and (6, 6) lie more than 4 pixels from any sphere.
    const Image plain = optest::RunOp("MP_calcPixelBubble", w, h, grey, TeaRecord(1.0f, 0.5f));
    EXPECT_EQ(optest::At(plain, w, 0, 0), 0);
    EXPECT_EQ(optest::At(plain, w, 6, 6), 0);
    EXPECT_GT(optest::At(plain, w, 3, 3), 0);
    MP_Params half = TeaRecord(1.0f, 0.5f);
    half.p[3][1] = 50.0f;
    const Image full = optest::RunOp("MP_calcPixelBubble", w, h, grey, half);
    const float s = 2000.0f * (1.0f / 65535.0f);
    // An uncovered pixel counts as black in the mix, so half of the source remains, about 1000.
    // The value is computed in float and not written as a literal because the cast truncates: a
    // product just below 1000 would give 999.
    const unsigned short corner = static_cast<unsigned short>(static_cast<int>((0.5f * s + 0.5f * 0.0f) * 65535.0f));
    EXPECT_EQ(optest::At(full, w, 0, 0), corner);
    EXPECT_EQ(optest::At(full, w, 6, 6, 2), corner);
}

TEST_F(CreativeWater, BubbleInPlaceThreadsAndMissingScratch)
{
    const int w = 57, h = 41;
    const Image src = creativetest::Noise(w, h, 81);
    MP_Params p = TeaRecord(0.3f, 0.4f);
    p.p[3][1] = 70.0f;
    const Image ref = optest::RunOp("MP_calcPixelBubble", w, h, src, p);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelBubble", w, h, src, p), ref);
    for (int threads : {1, 3}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp("MP_calcPixelBubble", w, h, src, p), ref) << threads;
    }
    // The failure is armed last, after the runs that need their memory. The run must then yield -1
    // and an output of sevens throughout, with no part of a picture in it.
    MP_SetAllocFailAt(1);
    EXPECT_EQ(optest::RunOp("MP_calcPixelBubble", w, h, src, p, -1), Image(src.size(), 7));
}

// ---- Air and soap bubbles ----------------------------------------------------------------

const int kTw = 16, kTh = 16;

// Six 16 x 16 pictures: picture k lights its lower half (rows 8..15) with
// channel weights that differ per picture, the upper half stays dark.
std::vector<Image> BubblePictures()
{
    // Red rises with x, green with y, and red and blue also with k, so a swapped picture, a
    // mirrored column or a shifted row changes the result. The largest value is 20000 + 4000 * 5 +
    // 500 * 15 = 47500, which fits 16 bits.
    std::vector<Image> pics;
    for (int k = 0; k < 6; ++k) {
        Image img(size_t(kTw) * kTh * 3, 0);
        for (int y = kTh / 2; y < kTh; ++y)
            for (int x = 0; x < kTw; ++x)
                optest::SetPixel(img, kTw, x, y, static_cast<unsigned short>(20000 + 4000 * k + 500 * x),
                                 static_cast<unsigned short>(30000 + 900 * y), static_cast<unsigned short>(9000 * k));
        pics.push_back(img);
    }
    return pics;
}

void FillBubbleSlots(const std::vector<Image>& pics)
{
    for (int k = 0; k < 6; ++k) {
        // Each slot gets a heap block of its own, so the vector may be a temporary, as in the soap
        // test. The test code does not free px; it releases the slots through MP_FreeImageSlot.
        auto* px = static_cast<unsigned short*>(std::malloc(pics[k].size() * 2));
        std::memcpy(px, pics[k].data(), pics[k].size() * 2);
        MP_UI_SetImageSlot(40 + k, kTw, kTh, px, 6);
    }
}

MP_Params BubbleRecord(float density, float size, float intensity, float scatter, float x, float y)
{
    // Row 4 holds the emitter as fractions of width and height, and row 5 takes the opacity.
    MP_Params p = Record(5);
    p.p[0][0] = density;
    p.p[1][0] = size;
    p.p[2][0] = intensity;
    p.p[3][0] = scatter;
    p.p[4][0] = x;
    p.p[4][1] = y;
    return p;
}

// The engine generator as documented: seed * 214013 + 2531011, (seed >> 16) & 0x7fff.
struct Generator
{
    // The type must be unsigned: the product is meant to wrap, and signed overflow would be
    // undefined. Seed 1 becomes 2745024 and yields 41; results lie in 0..32767.
    unsigned seed;
    int Next()
    {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 16) & 0x7fff);
    }
};

void Stamp(Image& img, int w, int h, const Image& pic, int cx, int cy, int rho, int I, bool soap, bool pano)
{
    // A radius of 0 comes from small random draws. Such a bubble draws nothing, and returning here
    // also avoids the divisions by rho.
    if (rho <= 0)
        return;
    for (int yy = cy - rho; yy <= cy + rho; ++yy) {
        if (yy < 0 || yy >= h)
            continue;
        // The offset from the centre is scaled to -7..7, truncating towards zero. At the top edge
        // it is -7: an air bubble reads picture row 1, a soap bubble row 14. At the centre they
        // read rows 8 and 7.
        const int off = (yy - cy) * ((kTh >> 1) - 1) / rho;
        const int py = soap ? kTh - off - (kTh >> 1) - 1 : (kTh >> 1) + off;
        if (py < 0 || py >= kTh)
            continue;
        for (int xx = cx - rho; xx <= cx + rho; ++xx) {
            int ix = xx;
            // The remainder of a negative number is negative in C++, hence the added width: xx =
            // -3 at w = 90 becomes 87. Only columns wrap; rows outside the image are skipped in
            // both modes.
            if (pano)
                ix = ((xx % w) + w) % w;
            else if (xx < 0 || xx >= w)
                continue;
            const int px = (kTw >> 1) + (xx - cx) * ((kTw >> 1) - 1) / rho;
            if (px < 0 || px >= kTw)
                continue;
            const unsigned short* q = &pic[(size_t(py) * kTw + px) * 3];
            unsigned short* o = &img[(size_t(yy) * w + ix) * 3];
            // Air bubbles add one weighted grey to all channels and skip picture pixels of 128 or
            // less. Soap bubbles add each channel by itself, without a threshold.
            const int b = (q[0] + 2 * q[1] + q[2]) >> 2;
            for (int c = 0; c < 3; ++c) {
                // The intensity is a fraction of 16384. With I = 8191 a value of 30000 adds 14998.
                // Even 65535 * 16383 stays below 2^31, so int is wide enough.
                const int add = soap ? (I * q[c]) >> 14 : (b > 128 ? (b * I) >> 14 : 0);
                o[c] = static_cast<unsigned short>(std::min(65535, o[c] + add));
            }
        }
    }
}

Image BubbleReference(const Image& src, int w, int h, const std::vector<Image>& pics, const MP_Params& p, bool soap,
                      bool pano)
{
    Image img = src;
    // Each kind of bubble starts from its own fixed seed on every call, so the same record gives
    // the same picture again.
    Generator g{soap ? 0x86315279u : 0x12345678u};
    // Density 0 still gives 10 bubbles, and 0.05 gives 59, as the product 59.5 is truncated.
    const int count = static_cast<int>((p.p[0][0] * 0.99f + 0.01f) * 1000.0f);
    const float z = p.p[1][0] * 0.99f + 0.01f;
    const int I = static_cast<int>(p.p[2][0] * 16383.0f);
    const float e = p.p[3][0];
    // The low 11 bits of a draw map to -0.5..0.5, so scatter is the full width of the spread
    // around the emitter.
    auto rel = [](int r) { return float(r & 0x7ff) / 2047.0f - 0.5f; };
    for (int i = 0; i < count; ++i) {
        if (soap) {
            // Separate initialisers run in order, which fixes which draw goes to which use. As
            // arguments of one call their order would be unspecified. One draw more or less would
            // shift all later bubbles.
            const int r1 = g.Next(), r2 = g.Next(), r3 = g.Next(), r4 = g.Next();
            const float x = rel(r1) * e + p.p[4][0], y = rel(r2) * e + p.p[4][1];
            const int rho = static_cast<int>(float(r3 & 0xff) / 256.0f * z * 1.0f * float(kTw) * 2.0f);
            Stamp(img, w, h, pics[r4 % 6], int(float(w) * x), int(float(h) * y), rho, I, true, pano);
            continue;
        }
        const int r1 = g.Next(), r2 = g.Next(), r3 = g.Next(), r4 = g.Next(), r5 = g.Next(), r6 = g.Next(),
                  r7 = g.Next();
        float x = rel(r1) * (e * 0.5f) + p.p[4][0], y = rel(r2) * (e * 0.5f) + p.p[4][1];
        float vx = rel(r3) * 0.002f, rise = (float(r4 & 0x7ff) / 2047.0f + 0.1f) * 0.001f;
        // The bubble drifts sideways with 1 % damping per step and rises ever faster. After 100
        // steps the growth alone has lifted it by 0.0001 * 4950 = 0.495 image heights; long runs
        // leave the image and Stamp clips them. The steps are repeated one by one because a closed
        // formula would round differently and the test compares exact bytes.
        for (int n = r5 & 0xff; n > 0; --n) {
            x += vx;
            vx *= 0.99f;
            y -= rise;
            rise += 0.0001f;
        }
        // For equal size settings an air bubble has at most half the radius of a soap bubble,
        // which has an extra factor of 2. At size 0.8 the largest is 12 pixels.
        const int rho = static_cast<int>(float(r6 & 0xff) / 256.0f * z * 1.0f * float(kTw));
        Stamp(img, w, h, pics[r7 % 6], int(float(w) * x), int(float(h) * y), rho, I, false, pano);
    }
    return img;
}

TEST_F(CreativeWater, BubblesFollowTheDocumentedDrawsAndStamps)
{
    const auto pics = BubblePictures();
    FillBubbleSlots(pics);
    const int w = 90, h = 70;
    const Image src = creativetest::Noise(w, h, 82);
    for (bool pano : {false, true}) {
        MP_UI_SetPanoramaMode(pano ? 1 : 0);
        const MP_Params air = BubbleRecord(0.05f, 0.8f, 0.6f, 0.9f, 0.5f, 0.6f);
        const Image a = optest::RunOp("MP_calcPixelAirBubbles", w, h, src, air);
        EXPECT_EQ(a, BubbleReference(src, w, h, pics, air, false, pano)) << pano;
        // This excludes the case where operator and reference agree because neither draws
        // anything.
        EXPECT_NE(a, src);
        // A second run must match the first, so the generator may not carry its state over between
        // calls.
        EXPECT_EQ(optest::RunOp("MP_calcPixelAirBubbles", w, h, src, air), a);
        // An emitter at 0.1 with scatter 0.85 spreads the centres from -0.325 to 0.525 of the
        // width. Bubbles thus cross the left edge, where clipping and wrapping differ.
        const MP_Params soap = BubbleRecord(0.02f, 0.6f, 0.5f, 0.85f, 0.1f, 0.5f);
        const Image s = optest::RunOp("MP_calcPixelSoapBubbles", w, h, src, soap);
        EXPECT_EQ(s, BubbleReference(src, w, h, pics, soap, true, pano)) << pano;
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelSoapBubbles", w, h, src, soap), s);
    }
}

TEST_F(CreativeWater, SoapPicturesUpsideDownAndWrapInPanorama)
{
    FillBubbleSlots(BubblePictures());
    // Scatter 0: every soap bubble sits at the emitter (0, 0.5). The pictures
    // light their lower half, drawn upside down: light above the centre only.
    const int w = 100, h = 60, cy = 30;
    const Image black = optest::Grey(w, h, 0);
    // Density 0 leaves 10 bubbles, with radii of 16 at most, all centred on column 0 and row 30.
    const MP_Params p = BubbleRecord(0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.5f);
    const Image cut = optest::RunOp("MP_calcPixelSoapBubbles", w, h, black, p);
    // Green is summed because the lit half of each picture has at least 37200 of it, while blue is
    // zero in picture 0.
    long above = 0, below = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            (y < cy ? above : below) += optest::At(cut, w, x, y, 1);
    EXPECT_GT(above, 0);
    EXPECT_EQ(below, 0);
    // Without panorama the left half of each bubble is lost; with it, it
    // continues at the right edge.
    EXPECT_EQ(optest::At(cut, w, w - 1, cy - 3, 1), 0);
    MP_UI_SetPanoramaMode(1);
    const Image wrapped = optest::RunOp("MP_calcPixelSoapBubbles", w, h, black, p);
    // The last column is column -1 of the bubbles after wrapping, one pixel left of their centre.
    EXPECT_GT(optest::At(wrapped, w, w - 1, cy - 3, 1), 0);
    // With radii up to 16 in a width of 100, the wrapped part ends far from column 3, so that
    // column must not change.
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(optest::At(wrapped, w, 3, y, 1), optest::At(cut, w, 3, y, 1));
}

TEST_F(CreativeWater, BubblesWithAnEmptySlotDrawNoneAndBlendByOpacity)
{
    const auto pics = BubblePictures();
    FillBubbleSlots(pics);
    const int w = 48, h = 36;
    const Image src = creativetest::Noise(w, h, 83);
    MP_Params p = BubbleRecord(0.1f, 0.5f, 0.8f, 0.5f, 0.5f, 0.5f);
    // This full-opacity picture is taken first, as the drawn half of the mix checked below.
    const Image drawn = optest::RunOp("MP_calcPixelAirBubbles", w, h, src, p);
    // The blend pass at 50 % mixes the kept source with the drawn image.
    p.p[5][1] = 50.0f;
    const Image half = optest::RunOp("MP_calcPixelAirBubbles", w, h, src, p);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(half[i], 0.5 * src[i] + 0.5 * drawn[i], 1.5) << i;
    // In place, the bubbles land in the buffer that held the source, so this equality fails unless
    // the source was saved before drawing.
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelAirBubbles", w, h, src, p), half);
    for (int threads : {1, 3}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp("MP_calcPixelAirBubbles", w, h, src, p), half) << threads;
    }
    MP_InitThreadCount(8);
    // At full opacity again, the equality with src checks the drawing itself and not a mix.
    p.p[5][1] = 100.0f;
    // One missing picture out of six is enough: both operators must then leave the whole image as
    // it was, not just skip the bubbles that would use slot 43.
    MP_FreeImageSlot(43);
    EXPECT_EQ(optest::RunOp("MP_calcPixelAirBubbles", w, h, src, p), src);
    EXPECT_EQ(optest::RunOp("MP_calcPixelSoapBubbles", w, h, src, p), src);
}

}  // namespace

}  // namespace creative_water_test
