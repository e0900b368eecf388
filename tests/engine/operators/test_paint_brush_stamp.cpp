// Brush-texture stampers: a single-band reference of the print loop (grid,
// hash, jitter, means of v >> 3, the 14- and 8-bit mix) for both operators
// at several sizes, layer counts and preview scales; thread counts and in
// place; the slot choice of the AI artwork values; empty and wrong slots;
// coverage below 0x0400; a 600 px brush; the watercolour's detail bands and
// the relief finish.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_operator_shared.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace paint_brush_stamp_test {

namespace {

using optest::Image;

// Fixture that empties the brush slots after each test. The cases that expect -1 for an empty slot
// depend on no earlier test having left a brush behind.
class PaintStamp : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        for (int s : {440, 447, 451, 452, 453, 770, 771, 785})
            MP_FreeImageSlot(s);
        optest::OperatorTest::TearDown();
    }
};

struct SBrush
{
    int w = 0, h = 0;
    std::vector<unsigned short> px;  // three components per texel, coverage in the second
};

// A soft round brush (coverage falling to the rim) or, with `flat`, a full
// square of the given coverage.
SBrush MakeBrush(int w, int h, bool flat = false, unsigned short coverage = 0xFF00)
{
    // dx and dy run from the texel centre to the middle of the brush, so r is 0 in the middle and
    // 1 at the middle of a side. Corners lie beyond 1 and are clamped to coverage 0.
    SBrush b{w, h, std::vector<unsigned short>(size_t(w) * h * 3, 0)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
            // The shift binds tighter than the `|`, so the soft brush has its coverage in the high
            // byte and a changing low byte that must not influence the result. For a 9 x 9 brush
            // the middle texel is 255 << 8 | 4 * 7 = 65308.
            const int k = flat ? coverage : int(std::max(0.0f, 1.0f - r) * 255.0f) << 8 | (x * 7 & 0xFF);
            // The first and third components hold conspicuous values, so that a stamper reading
            // coverage from the wrong component gives a different picture.
            b.px[(size_t(y) * w + x) * 3] = 12345;
            b.px[(size_t(y) * w + x) * 3 + 1] = static_cast<unsigned short>(k);
            b.px[(size_t(y) * w + x) * 3 + 2] = 54321;
        }
    return b;
}

void PutBrush(int slot, const SBrush& b)
{
    // The buffer comes from malloc and is handed over with the slot, not freed here. The 6 is the
    // texel size in bytes, three components of two bytes; the tests use 3 for 8-bit texels.
    auto* data = static_cast<unsigned short*>(std::malloc(b.px.size() * 2));
    std::memcpy(data, b.px.data(), b.px.size() * 2);
    MP_UI_SetImageSlot(slot, b.w, b.h, data, 6);
}

// Brings the generator to the state from which the jitter tables are drawn. Each round draws two
// numbers and joins 15 bits of each into the next seed, r1 first and in the upper half. A `zufall`
// of 0.5 makes 500 rounds; 0 leaves the fixed seed as it is.
void Reseed(float zufall)
{
    MP_SetRandomSeed(0x12345678);
    for (int i = 0; i < int(zufall * 1000.0f); ++i) {
        const int r1 = MP_Random(), r2 = MP_Random();
        MP_SetRandomSeed(((r1 & 0x7FFF) << 16) + (r2 & 0x7FFF));
    }
}

// One layer of prints over the whole image, on grid step `step`; detail
// (watercolour) limits the prints to the band [lo, hi).
void ReferenceLayer(const Image& src, Image& canvas, int W, int H, const SBrush& b, int s, int step,
                    const std::vector<int>& j, int J, const std::vector<unsigned short>* detail, int lo, int hi)
{
    // Brush texels per image pixel: the whole brush is stretched over a print of 2s x 2s. With a 9
    // px brush and s = 4 the factor is 1.125, and the last offset 7 gives texel 7, so the lookup
    // stays inside the brush.
    const float fx = float(b.w) / float(2 * s), fy = float(b.h) / float(2 * s);
    // The grid starts one half print outside the image and ends one half print beyond it, so that
    // borders are also reached by prints whose grid point lies outside. Later prints mix over
    // earlier ones, which makes the row by row order part of the result.
    for (int t = -s; t < H + s; t += step)
        for (int u = -s; u < W + s; u += step) {
            // Negative grid points give a negative int, which the mask folds into 0..65535. For s
            // = 4 the first point u = t = -4 gives -98, hence k = 65438.
            const int k = int(float(u) * 0.1415926f * 17.0f + float(t) * 0.71281826f * 31.0f) & 0xFFFF;
            // One table serves both axes: across it is read at k, down at 65535 - k. The two
            // indexes add up to an odd number, so they never meet. `top` is the upper edge of the
            // print, while `c` is its horizontal centre.
            const int top = t + j[size_t(65535 - k)] - s, c = u + j[size_t(k)];
            if (detail) {
                // The detail value is read at the grid point before jitter, clamped into the image
                // because the grid extends past it. A rejected point skips the whole print, not
                // single pixels.
                const int v = (*detail)[size_t(std::clamp(t, 0, H - 1)) * W + size_t(std::clamp(u, 0, W - 1))];
                if (v < lo || v >= hi)
                    continue;
            }
            auto cov = [&](int x, int y) {
                const int tx = int(float(x - (c - s)) * fx), ty = int(float(y - top) * fy);
                return b.px[(size_t(ty) * b.w + tx) * 3 + 1];
            };
            int64_t sum[3] = {0, 0, 0}, n = 0;
            // The mean is taken from `src`, never from the canvas, so it does not depend on the
            // prints made before. Only the part of the print inside the image counts, and only
            // pixels that will also be painted: this threshold equals the K < 4 test below.
            for (int y = std::max(top, 0); y < std::min(top + 2 * s, H); ++y)
                for (int x = std::max(c - s, 0); x < std::min(c + s, W); ++x)
                    if ((cov(x, y) & 0xFF00) >= 0x0400) {
                        for (int ch = 0; ch < 3; ++ch)
                            sum[ch] += src[(size_t(y) * W + x) * 3 + ch] >> 3;
                        ++n;
                    }
            for (int y = std::max(top, 0); y < std::min(top + 2 * s, H); ++y)
                for (int x = std::max(c - s, 0); x < std::min(c + s, W); ++x) {
                    const int K = cov(x, y) >> 8;
                    if (K < 4)
                        continue;
                    for (int ch = 0; ch < 3; ++ch) {
                        unsigned short& P = canvas[(size_t(y) * W + x) * 3 + ch];
                        const int mean = n ? int(sum[ch] / n) : 0;
                        // Two integer mixes: opacity J in 14 bits between pixel and mean, then
                        // coverage K in 8 bits. K ends at 255, so one print never replaces a pixel
                        // fully: P = 40000, mean * 8 = 64000, J = 16384 and K = 255 give 16360000
                        // >> 8 = 63906. The inner sum is at most 65535 * 16384 and fits an int.
                        P = static_cast<unsigned short>((P * (256 - K) + K * ((mean * 8 * J + P * (16384 - J)) >> 14)) >> 8);
                    }
                }
        }
}

struct SBrushSetting
{
    float size = 0.4f, layers = 0.5f, opacity = 0.6f, zufall = 0.5f, scale = 1.0f;
};

// Expected picture of the paintbrush without the relief finish. The canvas starts as the source,
// so places no print covers keep the photo. The generator is seeded once; every layer then draws
// its own full table, so layers must run in order.
Image PaintbrushReference(const Image& src, int W, int H, const SBrush& b, const SBrushSetting& c, int layers)
{
    Image canvas = src;
    Reseed(c.zufall);
    std::vector<int> j(65536);
    const int J = int(c.opacity * 16384.0f);
    for (int L = 0; L < layers; ++L) {
        // Half print size, shrinking from full size to a little over a fifth. A 9 px brush with
        // size 0.4 at scale 1 starts at int(10.8) = 10 and ends, in layer 51 of 52, at 2. The
        // lower limit of 1 keeps the modulus 2 * s and the grid step above zero.
        const int s = std::max(1, int((1.0f - float(L) / float(layers) * 0.8f) * (float(b.w) * c.scale * c.size * 3.0f)));
        for (int& v : j)
            v = MP_Random() % (2 * s) - s;
        // A step of 2 * s sets the prints edge to edge; the jitter, up to a half print each way,
        // makes them overlap and leave gaps.
        ReferenceLayer(src, canvas, W, H, b, s, 2 * s, j, J, nullptr, 0, 0);
    }
    return canvas;
}

// Row 5 is not set here, because the reference has no finishing pass; the relief test fills it
// itself.
MP_Params PaintbrushRecord(float type, const SBrushSetting& c)
{
    MP_Params p = creativetest::Record(7);
    p.previewscalingfactor = c.scale;
    p.p[0][0] = type;
    p.p[1][0] = c.layers;
    p.p[2][0] = c.size;
    p.p[3][0] = c.opacity;
    p.p[4][0] = c.zufall;
    p.p[6][0] = 0.6f;
    p.p[6][1] = 0.4f;
    return p;
}

struct SAquaSetting
{
    float layers = 0.5f, opacity = 0.748f, detail = 0.75f, fine = 0.5f, smooth = 0.25f, zufall = 0.5f, scale = 1.0f;
};

// Builds the map that decides which layer may print where. The grey weights are cut to 14 bits and
// the sum is limited to 65535. Detail and normalisation come from the engine's own functions, so
// the tests check how the map is used, not the map itself.
std::vector<unsigned short> DetailMap(const Image& src, int W, int H, float sensitivity, MP_Params* p)
{
    std::vector<unsigned short> grey(size_t(W) * H), detail(size_t(W) * H);
    const int wr = int(p->lumr * 16384.0f), wg = int(p->lumg * 16384.0f), wb = int(p->lumb * 16384.0f);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<unsigned short>(
            std::min(65535, (wb * src[i * 3 + 2] + wg * src[i * 3 + 1] + wr * src[i * 3]) >> 14));
    MP_MT_CalcGrey16DetailMap(sensitivity, 0.0f, 1.0f, 1.0f, 8, W, H, grey.data(), detail.data(), p);
    MP_MT_NormalizeGrey16(detail.data(), W, H, p);
    return detail;
}

// Rows differ from the paintbrush record: row 2 is opacity here but size there, so the two records
// cannot be exchanged.
MP_Params AquaRecord(float type, const SAquaSetting& c)
{
    MP_Params p = creativetest::Record(7);
    p.previewscalingfactor = c.scale;
    p.p[0][0] = type;
    p.p[1][0] = c.layers;
    p.p[2][0] = c.opacity;
    p.p[3][0] = c.detail;
    p.p[4][0] = c.fine;
    p.p[5][0] = c.smooth;
    p.p[6][0] = c.zufall;
    return p;
}

// Expected watercolour. Unlike the paintbrush it starts from white paper, and a layer prints only
// where the detail value falls into its band: large prints for low detail, small ones for high
// detail.
Image AquaReference(const Image& src, int W, int H, const SBrush& b, const SAquaSetting& c, int layers)
{
    MP_Params p = AquaRecord(0.0f, c);
    const std::vector<unsigned short> detail = DetailMap(src, W, H, c.detail, &p);
    Image canvas(src.size(), 65535);
    Reseed(c.zufall);
    std::vector<int> j(65536);
    // Opacity 0 still leaves a weight of 163 out of 16384, so the prints never vanish completely.
    const int J = int((c.opacity * 0.99f + 0.01f) * 16384.0f);
    // F widens each band on both sides, counted in layers. It stays above zero even at smooth 1,
    // so neighbouring bands overlap.
    const float B = float(layers), F = B * 0.25f * (1.0f - c.smooth * 0.9f);
    for (int L = 0; L < layers; ++L) {
        const float D = std::pow(1.0f - float(L) / B * 0.99f, c.fine + 1.0f);
        // The minimum of 2 is needed twice: s >> 1 is the modulus of the jitter and s / 2 the grid
        // step, and a zero would divide by zero in one and never advance in the other.
        const int s = std::max(2, int(D * (float(b.w) * c.scale)));
        for (int& v : j)
            v = MP_Random() % (s >> 1) - (s >> 2);
        // With 11 layers and smooth 0.25, F is about 2.13 and layer 5 takes the details 17091 to
        // 48442. The first band starts below 0 and the last ends above 65535, so the half-open
        // test loses neither end of the range.
        const int lo = int((float(L) - F) / B * 65535.0f), hi = int((float(L) + 1.0f + F) / B * 65535.0f);
        ReferenceLayer(src, canvas, W, H, b, s, s / 2, j, J, &detail, lo, hi);
    }
    return canvas;
}

// Test picture with wrapping ramps of a different slope per channel plus a little noise, and
// strong noise in the lower right part. Flat and busy areas together give the watercolour
// different detail values to sort.
Image StampImage(int w, int h, unsigned seed)
{
    Image img = creativetest::Noise(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                unsigned short& v = img[(size_t(y) * w + x) * 3 + c];
                const int smooth = (x * 1500 + y * (400 + 500 * c)) % 50000;
                v = static_cast<unsigned short>(x > w / 2 && y > h / 3 ? v % 60000 : smooth + (v & 0x3FF));
            }
    return img;
}

TEST_F(PaintStamp, PaintbrushFollowsThePrintLoop)
{
    const SBrush round = MakeBrush(9, 9), wide = MakeBrush(13, 5);
    struct Case
    {
        const SBrush* brush;
        int w, h;
        SBrushSetting s;
        int layers;
    };
    // The last number is the expected layer count, written out rather than computed. The counts
    // agree with 5 + 95 * layers cut to an integer: 0.5 gives 52.5 and so 52.
    const Case cases[] = {
        {&round, 40, 30, {}, 52},
        {&wide, 33, 47, {0.2f, 0.0f, 1.0f, 0.0f, 1.0f}, 5},  // "Schichten" 0 paints five layers
        {&round, 50, 20, {1.0f, 0.1f, 0.3f, 1.0f, 0.5f}, 14},
        {&wide, 17, 23, {0.4f, 1.0f, 0.6f, 0.25f, 1.0f}, 100},
        {&round, 25, 25, {0.4f, 0.05f, 0.8f, 0.5f, 0.001f}, 9},  // prints of 2 x 2
    };
    for (const Case& c : cases) {
        PutBrush(440, *c.brush);
        const Image src = StampImage(c.w, c.h, unsigned(c.w + c.layers));
        const Image out = optest::RunOp("MP_calcPixelPaintbrush", c.w, c.h, src, PaintbrushRecord(0.0f, c.s));
        EXPECT_EQ(out, PaintbrushReference(src, c.w, c.h, *c.brush, c.s, c.layers))
            << c.w << "x" << c.h << " layers " << c.layers << " scale " << c.s.scale;
        // Makes sure the case really paints, so that the match with the reference says something.
        EXPECT_NE(out, src);
    }
}

TEST_F(PaintStamp, WatercolourFollowsThePrintLoopWithDetailBands)
{
    const SBrush round = MakeBrush(12, 12), wide = MakeBrush(9, 6);
    struct Case
    {
        const SBrush* brush;
        int w, h;
        SAquaSetting s;
        int layers;
    };
    // These counts agree with 2 + 19 * layers cut to an integer: 0.5 gives 11.5 and so 11.
    const Case cases[] = {
        {&round, 40, 30, {}, 11},
        {&wide, 33, 47, {0.0f, 1.0f, 0.3f, 0.0f, 0.0f, 0.1f, 1.0f}, 2},  // "Schichten" 0 paints two layers
        {&round, 45, 21, {1.0f, 0.4f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 21},
        {&round, 19, 17, {0.5f, 0.6f, 0.75f, 0.5f, 0.25f, 0.5f, 0.001f}, 11},  // prints of 4 x 4 on step 1
    };
    for (const Case& c : cases) {
        PutBrush(770, *c.brush);
        const Image src = StampImage(c.w, c.h, unsigned(c.w * 3 + c.layers));
        const Image out = optest::RunOp("MP_calcPixelAquaPaintbrush", c.w, c.h, src, AquaRecord(0.0f, c.s));
        EXPECT_EQ(out, AquaReference(src, c.w, c.h, *c.brush, c.s, c.layers)) << c.w << "x" << c.h << " " << c.layers;
    }
}

TEST_F(PaintStamp, ThreadCountsAndInPlaceGiveTheSameBytes)
{
    PutBrush(440, MakeBrush(11, 11));
    PutBrush(770, MakeBrush(10, 10));
    const int W = 61, H = 83;
    const Image src = StampImage(W, H, 3);
    const MP_Params brush = PaintbrushRecord(0.0f, {});
    const MP_Params aqua = AquaRecord(0.0f, {});
    // One thread sets the bytes to match. Prints overlap and mix in order, so any split of the
    // work must keep that order at each pixel; in place, the means must still come from the
    // unpainted source.
    MP_InitThreadCount(1);
    const Image b1 = optest::RunOp("MP_calcPixelPaintbrush", W, H, src, brush);
    const Image a1 = optest::RunOp("MP_calcPixelAquaPaintbrush", W, H, src, aqua);
    for (int threads : {3, 8}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp("MP_calcPixelPaintbrush", W, H, src, brush), b1) << threads;
        EXPECT_EQ(optest::RunOp("MP_calcPixelAquaPaintbrush", W, H, src, aqua), a1) << threads;
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelPaintbrush", W, H, src, brush), b1) << threads;
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelAquaPaintbrush", W, H, src, aqua), a1) << threads;
    }
}

TEST_F(PaintStamp, TypeValuesOfTheArtworkLooksPickTheirSlots)
{
    const int W = 20, H = 16;
    const Image src = StampImage(W, H, 8);
    const Image untouched(src.size(), 7);
    struct Case
    {
        float type;
        int slot;
    };
    for (const Case& c : {Case{0.38809675f, 452}, Case{0.001f, 440}, Case{0.22680645f, 447}}) {
        PutBrush(c.slot, MakeBrush(7, 7));
        EXPECT_NE(optest::RunOp("MP_calcPixelPaintbrush", W, H, src, PaintbrushRecord(c.type, {})), untouched);
        MP_FreeImageSlot(c.slot);
        // With the chosen slot empty and both neighbours filled, a type value that landed one slot
        // off would paint instead of returning -1.
        PutBrush(c.slot - 1, MakeBrush(7, 7));
        PutBrush(c.slot + 1, MakeBrush(7, 7));
        EXPECT_EQ(optest::RunOp("MP_calcPixelPaintbrush", W, H, src, PaintbrushRecord(c.type, {}), -1), untouched)
            << c.slot;
        MP_FreeImageSlot(c.slot - 1);
        MP_FreeImageSlot(c.slot + 1);
    }
    // Empty and 8-bit slots give -1 with dst untouched.
    EXPECT_EQ(optest::RunOp("MP_calcPixelAquaPaintbrush", W, H, src, AquaRecord(0.0f, {}), -1), untouched);
    creativetest::FillSlotColour(440, 8, 8, 255, 255, 255);
    EXPECT_EQ(optest::RunOp("MP_calcPixelPaintbrush", W, H, src, PaintbrushRecord(0.0f, {}), -1), untouched);
    creativetest::FillSlotColour(771, 8, 8, 255, 255, 255);
    EXPECT_EQ(optest::RunOp("MP_calcPixelAquaPaintbrush", W, H, src, AquaRecord(1.0f / 15.0f, {}), -1), untouched);
}

TEST_F(PaintStamp, CoverageBelowTheThresholdPaintsNothing)
{
    const int W = 30, H = 22;
    const Image src = StampImage(W, H, 4);
    // 0x03FF is the largest value below the threshold; its full low byte must not round it up. The
    // paintbrush then returns its source and the watercolour its white paper.
    PutBrush(440, MakeBrush(9, 9, true, 0x03FF));
    PutBrush(770, MakeBrush(9, 9, true, 0x03FF));
    EXPECT_EQ(optest::RunOp("MP_calcPixelPaintbrush", W, H, src, PaintbrushRecord(0.0f, {})), src);
    EXPECT_EQ(optest::RunOp("MP_calcPixelAquaPaintbrush", W, H, src, AquaRecord(0.0f, {})), Image(src.size(), 65535));
    // Just at the threshold the prints paint, with the mean of the covered pixels.
    PutBrush(440, MakeBrush(9, 9, true, 0x0400));
    EXPECT_NE(optest::RunOp("MP_calcPixelPaintbrush", W, H, src, PaintbrushRecord(0.0f, {})), src);
    // 40000 is a multiple of 8, so v >> 3 and the later * 8 lose nothing and both mixes return
    // exactly 40000. Any other value would point to pixels wrongly counted in the mean.
    const Image flat = optest::Grey(W, H, 40000);
    EXPECT_EQ(optest::RunOp("MP_calcPixelPaintbrush", W, H, flat, PaintbrushRecord(0.0f, {})), flat);
}

TEST_F(PaintStamp, WideBrushMeansStayExact)
{
    // Prints of 3600 px over 900 x 900 bright pixels: sums beyond 32 bits.
    const int W = 900, H = 900;
    Image src = optest::Grey(W, H, 65000);
    // Stepping by 7 over interleaved components reaches all three channels in turn. A full print
    // sums up to 810000 values of about 8125, some 6.5 billion.
    for (size_t i = 0; i < src.size(); i += 7)
        src[i] = 64000;
    const SBrush b = MakeBrush(600, 600, true, 0xFF00);
    PutBrush(440, b);
    SBrushSetting s;
    s.size = 1.0f;
    s.layers = 0.0f;
    s.opacity = 1.0f;
    const Image out = optest::RunOp("MP_calcPixelPaintbrush", W, H, src, PaintbrushRecord(0.0f, s));
    EXPECT_EQ(out, PaintbrushReference(src, W, H, b, s, 5));
    // The mean of every full-image print lies between the two values.
    const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
    // Every rounding step cuts downwards, so nothing may exceed 65000, while the lower bound
    // leaves room for these losses below 64000.
    EXPECT_GE(*lo, 63000);
    EXPECT_LE(*hi, 65000);
}

TEST_F(PaintStamp, EveryDetailValueFindsALayer)
{
    const int W = 64, H = 48;
    Image src = creativetest::Noise(W, H, 12);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W / 2; ++x)
            optest::SetPixel(src, W, x, y, 20000, 30000, 40000);
    // The watercolour starts at 65535 and the source is capped at 60000, so with full opacity and
    // near full coverage a remaining 65535 marks a place no layer has painted. Smooth 1 is the
    // harder case, since its bands overlap least.
    for (auto& v : src)
        v = static_cast<unsigned short>(std::min<int>(v, 60000));
    PutBrush(770, MakeBrush(16, 16, true, 0xFF00));
    for (float smooth : {0.0f, 1.0f})
        for (float layers : {0.0f, 0.5f, 1.0f}) {
            SAquaSetting s;
            s.smooth = smooth;
            s.layers = layers;
            s.opacity = 1.0f;
            const Image out = optest::RunOp("MP_calcPixelAquaPaintbrush", W, H, src, AquaRecord(0.0f, s));
            EXPECT_EQ(std::count(out.begin(), out.end(), 65535), 0) << smooth << " " << layers;
        }
}

TEST_F(PaintStamp, ReliefFinishesThePainting)
{
    const int W = 40, H = 30;
    const Image src = StampImage(W, H, 6);
    PutBrush(440, MakeBrush(9, 9));
    SBrushSetting s;
    MP_Params rec = PaintbrushRecord(0.0f, s);
    rec.p[5][0] = 0.7f;
    rec.p[6][0] = 0.2f;
    rec.p[6][1] = 0.9f;
    // Runs before `w` is copied from the record and before the operator sees it, so both sides
    // work with the same prepared record.
    MP_calcKernelWidths(5, &rec);
    const Image out = optest::RunOp("MP_calcPixelPaintbrush", W, H, src, rec);
    Image expect = PaintbrushReference(src, W, H, MakeBrush(9, 9), s, 52);
    // Expected finish: the wax operator run in place over the reference painting. Its record
    // repeats the 0.2 and 0.9 of row 6 in row 2 and takes row 8 as row 4; the other values are
    // fixed.
    MP_Params w = rec;
    w.p[0][0] = 0.1f;
    w.p[1][0] = 0.5f;
    w.p[2][0] = 0.2f;
    w.p[2][1] = 0.9f;
    w.p[3][0] = 0.0f;
    w.p[3][1] = 70.0f;
    std::memcpy(w.p[4], rec.p[8], sizeof w.p[4]);
    ASSERT_EQ(MP_calcPixelWaxPaint(W, H, expect.data(), expect.data(), 6, 6, &w), 0);
    EXPECT_EQ(out, expect);
    // Without this a finish that changes nothing would pass as well.
    EXPECT_NE(out, PaintbrushReference(src, W, H, MakeBrush(9, 9), s, 52));
}

TEST_F(PaintStamp, MissingCanvasLeavesTheDestination)
{
    const int W = 20, H = 12;
    const Image src = StampImage(W, H, 1);
    PutBrush(440, MakeBrush(7, 7));
    PutBrush(770, MakeBrush(7, 7));
    MP_SetAllocFailAt(1);
    EXPECT_EQ(optest::RunOp("MP_calcPixelPaintbrush", W, H, src, PaintbrushRecord(0.0f, {}), -1), Image(src.size(), 7));
    // The brushes are in place, so -1 can only come from the failed allocation. The counter is set
    // again before each run, and each of the first three allocations must fail without touching
    // the 7s in the destination.
    for (int fail = 1; fail <= 3; ++fail) {
        MP_SetAllocFailAt(fail);
        EXPECT_EQ(optest::RunOp("MP_calcPixelAquaPaintbrush", W, H, src, AquaRecord(0.0f, {}), -1),
                  Image(src.size(), 7))
            << fail;
    }
    MP_SetAllocFailAt(0);
}

}  // namespace

}  // namespace paint_brush_stamp_test
