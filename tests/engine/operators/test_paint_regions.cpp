// Region painters: a recursive reference of the ring seeding and both fills
// (plain and panorama mode, one-row and one-column images), four colours
// beyond the tolerance, regions ended by depth alone on a flat strip, edge
// crossing in panorama mode, thread counts, opacity and the buffer failure.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_operator_shared.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace paint_regions_test {

namespace {

using optest::Image;

// Checks MP_calcPixelPainting and MP_calcPixelOelbild against slow reference fills that must match
// them in each sample. A reference walks seeds outwards from the image centre (Rings), lets
// SColourRef or SGreyRef grow a region from each free seed into a label map, and PaintLabels gives
// the regions their mean colours. For MP_calcPixelOelbild the expected image then passes through
// the engine's own relief in WithRelief. Seed order, neighbour order and the order of float sums
// all affect the result, so changing one of them changes the expected bytes. The tests also switch
// engine-wide state: panorama mode, thread count and forced allocation failure.
class PaintRegions : public optest::OperatorTest
{
};

// A smooth ramp with blocks of noise: regions of every size.
Image RegionImage(int w, int h, unsigned seed)
{
    Image img = creativetest::Noise(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                unsigned short& v = img[(size_t(y) * w + x) * 3 + c];
                // The sum below stays under 65536: at most 59999 from the ramp plus 4095 from the
                // noise bits. The modulo adds hard edges; in row 0 blue falls from 58500 at x = 39
                // to 0 at x = 40.
                const int ramp = (x * (900 + 300 * c) + y * 700) % 60000;
                v = static_cast<unsigned short>(ramp + (((x / 4 + y / 3) & 1) ? (v & 0x0FFF) : (v & 0x3F)));
            }
    return img;
}

// Longest chain of pixels a region may grow from its seed. The added 1 lets a seed take at least
// its own pixel: at scale 1, v = 0 gives 1, v = 0.5 gives 436 and v = 1 gives 1001.
int Depth(float v, float scale)
{
    return int(std::pow(v, 1.2f) * 1000.0f * scale * scale + 1.0f);
}

// Ring seeding by the rules, seed(x, y) for each seed.
void Rings(int W, int H, const std::vector<int>& labels, const std::function<void(int, int)>& seed)
{
    const int cx = W / 2, cy = H / 2;
    // This radius is enough to reach every pixel: with W = 40 the centre is 20, so column 0 lies
    // on ring 20 and column 39 on ring 19.
    for (int r = 0; r <= std::max(W, H) / 2; ++r)
        for (int y = std::max(0, cy - r); y <= std::min(cy + r, H - 1); ++y) {
            // Between its top and bottom rows a ring has only two side columns, hence the step of
            // 2 * r. At r = 0 that step would be 0 and the loop endless, so the single row counts
            // as an edge row.
            const bool edgeRow = y == std::max(0, cy - r) || y == std::min(cy + r, H - 1) || r == 0;
            // Where the border cuts the ring, the clamped coordinates can lie nearer than r; the
            // distance test drops those pixels, which belong to an earlier ring. The label is read
            // just before the call, because a previous seed of this ring may have taken the pixel.
            for (int x = std::max(0, cx - r); x <= std::min(cx + r, W - 1); x += edgeRow ? 1 : 2 * r)
                if (labels[size_t(y) * W + x] < 0 && std::max(std::abs(x - cx), std::abs(y - cy)) == r)
                    seed(x, y);
        }
}

// Fast-pass painting of the labels: float sums in row order, truncated means.
Image PaintLabels(const Image& src, const std::vector<int>& labels, int regions)
{
    // Float sums depend on their order once they pass 2^24, which 257 samples of 65535 already do.
    // Labels must lie in 0..regions - 1; a pixel left at -1 would index outside the vectors.
    std::vector<float> sums(size_t(regions) * 3, 0.0f);
    std::vector<int> counts(size_t(regions), 0);
    for (size_t i = 0; i < labels.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            sums[size_t(labels[i]) * 3 + c] += float(src[i * 3 + c]);
        ++counts[size_t(labels[i])];
    }
    // Multiplying by the reciprocal can round differently from a division, so it is part of the
    // expected bytes. No count read here is 0, as only labels that occur are looked up.
    Image out(src.size());
    for (size_t i = 0; i < labels.size(); ++i)
        for (int c = 0; c < 3; ++c)
            out[i * 3 + c] = static_cast<unsigned short>(
                int(sums[size_t(labels[i]) * 3 + c] * (1.0f / float(counts[size_t(labels[i])]))));
    return out;
}

// Four-neighbour fill that compares with the seed's colour and not with the previous pixel, so a
// region cannot drift along a slow gradient. A label of -1 marks a free pixel. R0, G0, B0 and
// index must describe the current seed before Fill starts.
struct SColourRef
{
    int W, H, D;
    bool wrap;
    const Image* src;
    std::vector<int> labels;
    int R0, G0, B0, index;

    bool Free(int x, int y) const { return labels[size_t(y) * W + x] < 0; }
    bool Pass(int x, int y, float T) const
    {
        const unsigned short* p = &(*src)[(size_t(y) * W + x) * 3];
        // The tolerance is cut to an integer: T = 1966.05 accepts a difference of 1966 and refuses
        // 1967.
        const int t = int(T);
        return std::abs(R0 - p[0]) <= t && std::abs(G0 - p[1]) <= t && std::abs(B0 - p[2]) <= t;
    }
    // Expects (x, y) inside the image and free. d counts the pixels already on the path from the
    // seed. The order up, left, right, down matters: the path that reaches a pixel first fixes the
    // depth and tolerance with which the fill goes on from there.
    void Fill(int x, int y, int d, float T)
    {
        if (d >= D)
            return;
        for (;;) {
            // A refused pixel keeps its -1, so a later seed can still claim it.
            if (!Pass(x, y, T))
                return;
            labels[size_t(y) * W + x] = index;
            ++d;
            // Each step tightens the tolerance by 0.2 percent: 1966 is down to about 1609 after
            // 100 steps.
            T *= 0.998f;
            if (y - 1 >= 0 && Free(x, y - 1))
                Fill(x, y - 1, d, T);
            // -1 stands for no neighbour. With wrap and W = 1 the neighbour is the pixel itself,
            // which is already labelled and so not entered again.
            const int l = x - 1 >= 0 ? x - 1 : (wrap ? W - 1 : -1);
            if (l >= 0 && Free(l, y))
                Fill(l, y, d, T);
            const int r = x + 1 < W ? x + 1 : (wrap ? 0 : -1);
            if (r >= 0 && Free(r, y))
                Fill(r, y, d, T);
            // The way down continues in this loop with the raised d and reduced T. Its free test
            // comes after the three calls, since they may have reached the pixel below by another
            // route.
            ++y;
            if (!(y < H && Free(x, y) && d < D))
                return;
        }
    }
};

Image PaintingReference(const Image& src, int W, int H, float pinsel, float schaerfe, bool wrap)
{
    // index ends as the number of regions, as it rises once after each seed. A seed passes its own
    // colour test with difference 0 and the depth is at least 1, so no pixel keeps its -1.
    SColourRef ref{W, H, Depth(pinsel, 1.0f), wrap, &src, std::vector<int>(size_t(W) * H, -1), 0, 0, 0, 0};
    const float T0 = schaerfe * 0.6f * 65535.0f;
    Rings(W, H, ref.labels, [&](int x, int y) {
        const unsigned short* p = &src[(size_t(y) * W + x) * 3];
        ref.R0 = p[0];
        ref.G0 = p[1];
        ref.B0 = p[2];
        ref.Fill(x, y, 0, T0);
        ++ref.index;
    });
    return PaintLabels(src, ref.labels, ref.index);
}

// Eight-neighbour growth on one grey value per pixel. Unlike SColourRef it compares a pixel with
// its parent on the path, so a region can follow a gradient far away from the seed's grey.
struct SGreyRef
{
    int W, H, D, T;
    std::vector<int> grey, labels;
    int index = 0;

    void Grow(int x, int y, int d, int parent)
    {
        // The label test is needed again here: a neighbour that was free when the list was built
        // may have been taken by the growth of an earlier entry.
        if (x < 0 || x >= W || y < 0 || y >= H || d >= D || labels[size_t(y) * W + x] >= 0)
            return;
        const int g = grey[size_t(y) * W + x];
        // The tolerance falls by 1 per step and an equal difference still passes: with T = 2359 a
        // pixel at d = 1 may differ from its parent by 2358.
        if (T - d < std::abs(parent - g))
            return;
        labels[size_t(y) * W + x] = index;
        static const int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1}, dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
        std::vector<std::pair<int, int>> n;  // grey, direction
        for (int k = 0; k < 8; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx >= 0 && nx < W && ny >= 0 && ny < H && labels[size_t(ny) * W + nx] < 0)
                n.push_back({grey[size_t(ny) * W + nx], k});
        }
        // Darker neighbours go first, and the stable sort keeps equal greys in the order of dx and
        // dy. Swapped ties could change which path claims a pixel.
        std::stable_sort(n.begin(), n.end(), [](auto a, auto b) { return a.first < b.first; });
        for (auto [v, k] : n)
            Grow(x + dx[k], y + dy[k], d + 1, g);
    }
};

// Region colours before the relief.
Image BarockRegions(const Image& src, int W, int H, float pinsel, float schaerfe)
{
    SGreyRef ref{W, H, Depth(pinsel, 1.0f), int(schaerfe * 0.04f * 3.0f * 65535.0f), {}, std::vector<int>(size_t(W) * H, -1)};
    for (size_t i = 0; i < size_t(W) * H; ++i)
        ref.grey.push_back((src[i * 3] + 2 * src[i * 3 + 1] + src[i * 3 + 2]) >> 2);
    // The seed is passed as its own parent, so its difference is 0 and it is accepted.
    Rings(W, H, ref.labels, [&](int x, int y) {
        ref.Grow(x, y, 0, ref.grey[size_t(y) * W + x]);
        ++ref.index;
    });
    return PaintLabels(src, ref.labels, ref.index);
}

MP_Params PaintingRecord(float pinsel, float schaerfe)
{
    MP_Params p = creativetest::Record(2);
    p.p[0][0] = pinsel;
    p.p[1][0] = schaerfe;
    return p;
}

// Rows 1 and 2 steer the regions; WithRelief reads rows 0, 3, 4 and 5 again for the relief.
MP_Params BarockRecord(float pinsel, float schaerfe)
{
    MP_Params p = creativetest::Record(4);
    p.p[0][0] = 0.1f;
    p.p[1][0] = pinsel;
    p.p[2][0] = schaerfe;
    p.p[3][0] = 0.3f;
    p.p[3][1] = 0.7f;
    MP_calcKernelWidths(5, &p);
    return p;
}

// The relief the driver lays over its regions, run on the expected regions.
Image WithRelief(Image regions, int W, int H, const MP_Params& rec)
{
    // The relief expects rows 3, 4 and 5 of the record one row earlier. The two values of row 3
    // are squeezed into 0.35..0.65: 0.3 becomes 0.44 and 0.7 becomes 0.56.
    MP_Params w = rec;
    w.p[0][0] = rec.p[0][0];
    w.p[1][0] = 0.5f;
    w.p[2][0] = rec.p[3][0] * 0.3f + 0.35f;
    w.p[2][1] = rec.p[3][1] * 0.3f + 0.35f;
    w.p[3][0] = rec.p[4][0];
    w.p[3][1] = rec.p[4][1];
    std::memcpy(w.p[4], rec.p[5], sizeof w.p[4]);
    EXPECT_EQ(MP_calcPixelWaxPaint(W, H, regions.data(), regions.data(), 6, 6, &w), 0);
    return regions;
}

TEST_F(PaintRegions, PaintingFollowsTheRecursiveFill)
{
    struct Case
    {
        int w, h;
        float pinsel, schaerfe;
        bool wrap;
    };
    // The depths run from 1 to 1001. With both settings 0 a region is a single pixel, so that case
    // must return the source.
    const Case cases[] = {
        {37, 29, 0.5f, 0.5f, false}, {37, 29, 0.02f, 0.3f, false}, {37, 29, 0.3f, 0.05f, true},
        {40, 1, 0.01f, 0.2f, false}, {1, 33, 0.01f, 0.2f, false},  {23, 30, 0.0f, 0.0f, false},
        {64, 48, 1.0f, 0.15f, false},
    };
    for (const Case& c : cases) {
        const Image src = RegionImage(c.w, c.h, unsigned(c.w * 7 + c.h));
        MP_UI_SetPanoramaMode(c.wrap ? 1 : 0);
        const Image out = optest::RunOp("MP_calcPixelPainting", c.w, c.h, src, PaintingRecord(c.pinsel, c.schaerfe));
        EXPECT_EQ(out, PaintingReference(src, c.w, c.h, c.pinsel, c.schaerfe, c.wrap))
            << c.w << "x" << c.h << " " << c.pinsel << " " << c.schaerfe << " wrap " << c.wrap;
    }
}

TEST_F(PaintRegions, BarockFollowsTheRecursiveFillAndLaysTheRelief)
{
    struct Case
    {
        int w, h;
        float pinsel, schaerfe;
        bool panorama;  // the growth never wraps
    };
    const Case cases[] = {
        {37, 29, 0.5f, 0.3f, false}, {37, 29, 0.02f, 0.6f, false}, {37, 29, 0.3f, 0.1f, true},
        {40, 1, 0.05f, 0.4f, false}, {1, 33, 0.05f, 0.4f, false},  {64, 48, 1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        const Image src = RegionImage(c.w, c.h, unsigned(c.w * 3 + c.h));
        // The mode stays set while the expected image is built, so the relief in WithRelief runs
        // under the same mode as the operator.
        MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
        const MP_Params rec = BarockRecord(c.pinsel, c.schaerfe);
        const Image out = optest::RunOp("MP_calcPixelOelbild", c.w, c.h, src, rec);
        EXPECT_EQ(out, WithRelief(BarockRegions(src, c.w, c.h, c.pinsel, c.schaerfe), c.w, c.h, rec))
            << c.w << "x" << c.h << " " << c.pinsel << " " << c.schaerfe;
    }
}

TEST_F(PaintRegions, FourColoursBeyondTheToleranceKeepTheirColours)
{
    Image src(12);
    const unsigned short colours[4][3] = {{1000, 50000, 9000}, {40000, 2000, 30000}, {20000, 20000, 60000},
                                          {65000, 33000, 100}};
    // Red alone separates the colours for the first painter: the closest pair differs by 19000 and
    // the tolerance is 7864. The second sees greys of 27500, 18500, 30000 and 32775, whose
    // smallest gap of 2500 is just above T = 2359.
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            src[size_t(i) * 3 + c] = colours[i][c];
    EXPECT_EQ(optest::RunOp("MP_calcPixelPainting", 2, 2, src, PaintingRecord(1.0f, 0.2f)), src);
    const MP_Params rec = BarockRecord(1.0f, 0.3f);
    EXPECT_EQ(optest::RunOp("MP_calcPixelOelbild", 2, 2, src, rec), WithRelief(src, 2, 2, rec));
}

// Regions of a strip of W pixels when every region stops after L pixels in
// each direction: the centre region spans 2L - 1, the later seeds L.
std::vector<int> StripLabels(int W, int L)
{
    std::vector<int> labels(size_t(W), -1);
    const int cx = W / 2;
    int index = 0;
    for (int x = std::max(0, cx - L + 1); x <= std::min(W - 1, cx + L - 1); ++x)
        labels[size_t(x)] = index;
    // Left comes before right, as in Rings, and the inner side is already labelled, so a region
    // only grows outwards. For W = 31 and L = 3 the centre takes 13..17, the next seeds take
    // 12..10 and 18..20, and the last ones only pixels 0 and 30.
    for (int r = 1; r <= W / 2; ++r) {
        if (cx - r >= 0 && labels[size_t(cx - r)] < 0) {
            ++index;
            for (int x = cx - r; x > cx - r - L && x >= 0; --x)
                labels[size_t(x)] = index;
        }
        if (cx + r < W && labels[size_t(cx + r)] < 0) {
            ++index;
            for (int x = cx + r; x < cx + r + L && x < W; ++x)
                labels[size_t(x)] = index;
        }
    }
    return labels;
}

TEST_F(PaintRegions, FlatAreasSplitByDepthAlone)
{
    const int W = 31;
    // Pinselzeichnung: channel differences far inside the tolerance.
    Image near(size_t(W) * 3);
    // Red spans 1110 over the whole strip against a tolerance of about 19660. The slope still
    // gives each region its own mean, so a shifted region border would show in the output.
    for (int x = 0; x < W; ++x) {
        near[size_t(x) * 3] = static_cast<unsigned short>(20000 + 37 * x);
        near[size_t(x) * 3 + 1] = 30000;
        near[size_t(x) * 3 + 2] = static_cast<unsigned short>(9000 + 11 * x);
    }
    const float pinsel = 0.006f;
    ASSERT_EQ(Depth(pinsel, 1.0f), 3);
    std::vector<int> labels = StripLabels(W, 3);
    EXPECT_EQ(optest::RunOp("MP_calcPixelPainting", W, 1, near, PaintingRecord(pinsel, 0.5f)),
              PaintLabels(near, labels, *std::max_element(labels.begin(), labels.end()) + 1));

    // Barock: one grey value in different colours; T = 3 ends regions at
    // depth 4 although D is far larger.
    Image grey(size_t(W) * 3);
    // Red rises as blue falls, so the grey is 120000 / 4 = 30000 at each x while the region means
    // differ.
    for (int x = 0; x < W; ++x) {
        grey[size_t(x) * 3] = static_cast<unsigned short>(10000 + 500 * x);
        grey[size_t(x) * 3 + 1] = 30000;
        grey[size_t(x) * 3 + 2] = static_cast<unsigned short>(50000 - 500 * x);
    }
    // Aiming at 3.5 keeps float rounding from tipping the truncated tolerance to 2 or 4.
    const float schaerfe = 3.5f / (0.04f * 3.0f * 65535.0f);
    ASSERT_EQ(int(schaerfe * 0.04f * 3.0f * 65535.0f), 3);
    const MP_Params rec = BarockRecord(0.5f, schaerfe);
    ASSERT_GT(Depth(0.5f, 1.0f), 100);
    labels = StripLabels(W, 4);
    EXPECT_EQ(optest::RunOp("MP_calcPixelOelbild", W, 1, grey, rec),
              WithRelief(PaintLabels(grey, labels, *std::max_element(labels.begin(), labels.end()) + 1), W, 1, rec));
}

TEST_F(PaintRegions, PanoramaModeJoinsTheSidesOfPinselzeichnungOnly)
{
    const int W = 9, H = 3;
    Image src = optest::Grey(W, H, 50000);
    for (int y = 0; y < H; ++y) {
        optest::SetPixel(src, W, 0, y, 1000, 1000, 1000);
        optest::SetPixel(src, W, W - 1, y, 1400, 1400, 1400);
    }
    // The tolerance is 1966: the sides differ by 400 and could join, but the middle is far out of
    // reach. Without wrapping, the three flat areas stay separate and nothing changes.
    const MP_Params rec = PaintingRecord(1.0f, 0.05f);
    const Image plain = optest::RunOp("MP_calcPixelPainting", W, H, src, rec);
    EXPECT_EQ(plain, src);
    MP_UI_SetPanoramaMode(1);
    const Image wrapped = optest::RunOp("MP_calcPixelPainting", W, H, src, rec);
    for (int y = 0; y < H; ++y) {
        // Three pixels of 1000 and three of 1400 now share one region with the mean 1200.
        EXPECT_EQ(optest::At(wrapped, W, 0, y), 1200);
        EXPECT_EQ(optest::At(wrapped, W, W - 1, y), 1200);
        EXPECT_EQ(optest::At(wrapped, W, 4, y), 50000);
    }
    // Barock keeps both sides apart in either mode.
    const MP_Params barock = BarockRecord(1.0f, 0.1f);
    // Panorama mode is still on and T is 786, above the 400 between the sides, so growth across
    // the edge would merge them and change the result.
    EXPECT_EQ(optest::RunOp("MP_calcPixelOelbild", W, H, src, barock), WithRelief(src, W, H, barock));
}

TEST_F(PaintRegions, ThreadCountsAndInPlaceGiveTheSameBytes)
{
    const int W = 70, H = 90;
    const Image src = RegionImage(W, H, 5);
    MP_Params painting = PaintingRecord(0.4f, 0.2f);
    MP_Params barock = BarockRecord(0.4f, 0.3f);
    optest::AddCentreShape(&painting, 3);
    barock.p[4][0] = 3.0f;
    barock.p[4][1] = 70.0f;
    MP_InitThreadCount(1);
    const Image p1 = optest::RunOp("MP_calcPixelPainting", W, H, src, painting);
    const Image b1 = optest::RunOp("MP_calcPixelOelbild", W, H, src, barock);
    MP_InitThreadCount(8);
    EXPECT_EQ(optest::RunOp("MP_calcPixelPainting", W, H, src, painting), p1);
    EXPECT_EQ(optest::RunOp("MP_calcPixelOelbild", W, H, src, barock), b1);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelPainting", W, H, src, painting), p1);
    EXPECT_EQ(optest::RunInPlace("MP_calcPixelOelbild", W, H, src, barock), b1);
    // Guards against an operator that does nothing, which would pass the comparisons above.
    EXPECT_NE(p1, src);
}

TEST_F(PaintRegions, OpacityMixesTheRegionColourWithTheSource)
{
    const int W = 30, H = 20;
    const Image src = RegionImage(W, H, 9);
    const Image full = optest::RunOp("MP_calcPixelPainting", W, H, src, PaintingRecord(0.3f, 0.3f));
    MP_Params half = PaintingRecord(0.3f, 0.3f);
    half.p[2][1] = 50.0f;
    const Image mixed = optest::RunOp("MP_calcPixelPainting", W, H, src, half);
    for (size_t i = 0; i < src.size(); ++i) {
        const float e = float(full[i]) / 65535.0f, s = float(src[i]) / 65535.0f;
        // The full result was already cut to integers before it is mixed here, so an exact match
        // cannot be expected.
        EXPECT_NEAR(mixed[i], (0.5f * s + 0.5f * e) * 65535.0f, 1.5f) << i;
    }
}

TEST_F(PaintRegions, MissingBuffersLeaveTheDestination)
{
    const int W = 12, H = 10;
    const Image src = RegionImage(W, H, 2);
    // Label map, counts and region sums; then also the grey map and the relief record.
    for (int fail = 1; fail <= 3; ++fail) {
        MP_SetAllocFailAt(fail);
        const Image out = optest::RunOp("MP_calcPixelPainting", W, H, src, PaintingRecord(0.5f, 0.5f), -1);
        // The destination must still hold 7 in each sample, which shows that nothing was written
        // before the failure.
        EXPECT_EQ(out, Image(src.size(), 7)) << fail;
    }
    for (int fail = 1; fail <= 5; ++fail) {
        MP_SetAllocFailAt(fail);
        const Image out = optest::RunOp("MP_calcPixelOelbild", W, H, src, BarockRecord(0.5f, 0.5f), -1);
        EXPECT_EQ(out, Image(src.size(), 7)) << fail;
    }
    MP_SetAllocFailAt(0);
}

}  // namespace

}  // namespace paint_regions_test
