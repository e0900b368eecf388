/*
 * Tests five denoise operators, first for the frame behaviour they share and then one by one
 * against formulas and slow reference versions, and finally the radial weight table. An operator
 * test takes an SDenoiseOp entry, lets DenoiseParams build a record from it, runs the operator by
 * name and compares images. Panorama mode, thread count, forced allocation failure and abort are
 * global settings that affect later runs, so tests set them right before a run and often reset
 * them right after. Exact comparisons are used where two paths must give the same bytes; a
 * tolerance of one unit covers a float round trip or a reference in double precision.
 */
#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_radial_weights.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace denoise_test {

namespace {

using namespace optest;

// Where an operator keeps its settings in the parameter rows. A row of -1 means the operator has
// no such setting, and the tests skip the matching step. The sliders sit in column 0 of the first
// rows, before the mask, blend and geometry rows.
struct SDenoiseOp
{
    const char* name;
    int maskRow;
    int blendRow;
    int geometryRow;
    int sliders;
    // Must equal the number of requests the operator really makes: with a larger number the
    // failure test would expect -1 from a run that succeeds, with a smaller one the later requests
    // would go untested.
    int allocations;  // memory requests of a run
};
const SDenoiseOp kMinMax{"MP_calcPixelDeNoiseMinMax", 1, 2, 3, 1, 1};
const SDenoiseOp kMedian{"MP_calcPixelDeNoiseMedian", 1, 2, 3, 1, 1};
const SDenoiseOp kAverage{"MP_calcPixelDeNoiseAverage", 1, 2, 3, 1, 1};
const SDenoiseOp kSubAverage{"MP_calcPixelSubDeNoiseAverage", -1, -1, 2, 2, 1};
const SDenoiseOp kGapfill{"MP_calcPixelDeNoiseGapfill", 3, 4, 5, 3, 2};
// Pointers, so that a test can tell an operator by its address, as the thread test does for
// kGapfill.
const SDenoiseOp* const kAll[] = {&kMinMax, &kMedian, &kAverage, &kSubAverage, &kGapfill};

// Builds a record with full effect everywhere: mask curve at 1, blend opacity 100, method 0 and no
// shape. Slider values beyond op.sliders are ignored, so kMedian uses s0 alone.
std::unique_ptr<MP_Params> DenoiseParams(const SDenoiseOp& op, float s0 = 0.5f, float s1 = 0.5f, float s2 = 0.5f)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    const float v[3] = {s0, s1, s2};
    for (int r = 0; r < op.sliders; ++r)
        p->p[r][0] = v[r];
    if (op.maskRow >= 0)
        SetCurve(p.get(), op.maskRow, 1.0f, 1.0f);
    // The cleared record would otherwise hold opacity 0 in the blend row.
    if (op.blendRow >= 0)
        p->p[op.blendRow][1] = 100.0f;
    return p;
}

Image DenoiseRunOp(const SDenoiseOp& op, int w, int h, const Image& src, const MP_Params& params, int expect = 0)
{
    return optest::RunOp(op.name, w, h, src, params, expect);
}

Image DenoiseRunInPlace(const SDenoiseOp& op, int w, int h, const Image& src, const MP_Params& params)
{
    return optest::RunInPlace(op.name, w, h, src, params);
}

// Largest difference over all channels, without its direction; Drift gives the two directions
// apart. Both images must have the same size, since the loop runs over the first.
int DenoiseMaxDiff(const Image& a, const Image& b)
{
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

// Largest amount by which out exceeds src, and by which it falls below it.
std::pair<int, int> Drift(const Image& src, const Image& out)
{
    // Both start at 0 and so are never negative: a source of 100 that comes back as 99 gives up 0
    // and down 1. Truncation lowers values, hence the tests that want up at exactly 0 and allow
    // down 1.
    int up = 0, down = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        up = std::max(up, int(out[i]) - int(src[i]));
        down = std::max(down, int(src[i]) - int(out[i]));
    }
    return {up, down};
}

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

int Wrap(int v, int n)
{
    // The second addition handles negative input, for which % gives a negative remainder: with n =
    // 6, -1 becomes 5 and 6 becomes 0. n must be above zero.
    return ((v % n) + n) % n;
}

using Denoise = OperatorTest;

}  // namespace

// ---- Shared frame behaviour --------------------------------------------------------------

TEST_F(Denoise, ThreadCountsAndInPlaceGiveTheSameBytes)
{
    // 150 rows: several passes at one thread; every worker variant.
    const int w = 61, h = 150;
    const Image src = fusiontest::Noise(w, h, 21);
    for (const SDenoiseOp* op : kAll) {
        // Variant 0 is the plain run, 1 blends with layer method 3 at opacity 70, 2 adds a shape
        // and 3 turns panorama on. kSubAverage has no blend row, so its variant 1 repeats variant
        // 0.
        for (int variant = 0; variant < 4; ++variant) {
            auto p = DenoiseParams(*op, 0.8f, 0.3f, 0.4f);
            if (op == &kGapfill)
                p->p[0][0] = 0.6f;  // noise stands out far: fill some of it
            if (op->maskRow >= 0)
                SetCurve(p.get(), op->maskRow, 0.2f, 1.0f);
            if (variant == 1 && op->blendRow >= 0) {
                p->p[op->blendRow][0] = 3.0f;
                p->p[op->blendRow][1] = 70.0f;
            }
            if (variant == 2)
                AddCentreShape(p.get(), op->geometryRow);
            MP_UI_SetPanoramaMode(variant == 3 ? 1 : 0);
            MP_InitThreadCount(1);
            const Image one = DenoiseRunOp(*op, w, h, src, *p);
            // Without this, an operator that merely copies its source would pass the comparisons
            // below.
            EXPECT_GT(DenoiseMaxDiff(one, src), 1) << op->name << " variant " << variant;
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(DenoiseRunOp(*op, w, h, src, *p), one) << op->name << " threads " << threads << " variant "
                                                          << variant;
            }
            EXPECT_EQ(DenoiseRunInPlace(*op, w, h, src, *p), one) << op->name << " variant " << variant;
        }
    }
}

TEST_F(Denoise, FailedAllocationReturnsMinusOneAndWritesNothing)
{
    const int w = 20, h = 10;
    const Image src = fusiontest::Noise(w, h, 6);
    const Image untouched(src.size(), 7);
    for (const SDenoiseOp* op : kAll) {
        auto p = DenoiseParams(*op, 1.0f, 1.0f, 0.5f);
        // Fails each request in turn. For kGapfill the second one fails after the first was
        // granted, and the output must still be untouched.
        for (int n = 1; n <= op->allocations; ++n) {
            MP_SetAllocFailAt(n);
            EXPECT_EQ(DenoiseRunOp(*op, w, h, src, *p, -1), untouched) << op->name << " request " << n;
            MP_SetAllocFailAt(0);
        }
        // With the failure switched off the same record does write, so the checks above did not
        // pass merely because the run had nothing to do.
        EXPECT_NE(DenoiseRunOp(*op, w, h, src, *p), untouched) << op->name;
        // An aborted run writes nothing either, but unlike a failed allocation it returns 0, the
        // default that DenoiseRunOp expects.
        MP_UI_SetCalcAbort(1);
        EXPECT_EQ(DenoiseRunOp(*op, w, h, src, *p), untouched) << op->name << " aborted";
        MP_UI_SetCalcAbort(0);
    }
}

TEST_F(Denoise, BlendingWorkerAtFullEffectMatchesThePlainWorker)
{
    // Layer method 48 keeps the effect, a shape far off the image keeps the
    // geometry opacity at 1: within the unit round trip of the plain result.
    const int w = 37, h = 23;
    const Image src = fusiontest::Noise(w, h, 15);
    const float offImage[8] = {2, 0.1f, 0.1f, 1, 0.5f, 1, 3.0f, 3.0f};
    for (const SDenoiseOp* op : kAll) {
        for (float lowMask : {1.0f, 0.3f}) {
            for (int panorama : {0, 1}) {
                auto p = DenoiseParams(*op, 0.9f, 0.7f, 0.35f);
                if (op->maskRow >= 0)
                    SetCurve(p.get(), op->maskRow, lowMask, 1.0f);
                // Set once for the plain run and for the runs compared with it, so the edge rule
                // is the same on both sides.
                MP_UI_SetPanoramaMode(panorama);
                const Image plain = DenoiseRunOp(*op, w, h, src, *p);
                if (op->blendRow >= 0) {
                    p->p[op->blendRow][0] = float(kKeepMethod);
                    EXPECT_LE(DenoiseMaxDiff(DenoiseRunOp(*op, w, h, src, *p), plain), 1) << op->name << " mask " << lowMask;
                    // Back to method 0, so that the shape alone selects the other worker in the
                    // next comparison.
                    p->p[op->blendRow][0] = 0.0f;
                }
                std::memcpy(&p->p[op->geometryRow][0], offImage, sizeof offImage);
                EXPECT_LE(DenoiseMaxDiff(DenoiseRunOp(*op, w, h, src, *p), plain), 1) << op->name << " shapes, mask " << lowMask;
            }
        }
    }
}

TEST_F(Denoise, GeometryOpacityZeroKeepsThePixel)
{
    const int w = 40, h = 30;
    const Image src = fusiontest::Noise(w, h, 5);
    for (const SDenoiseOp* op : kAll) {
        auto p = DenoiseParams(*op, 1.0f, 1.0f, 0.5f);
        AddCentreShape(p.get(), op->geometryRow);
        const Image out = DenoiseRunOp(*op, w, h, src, *p);
        for (int c = 0; c < 3; ++c) {
            EXPECT_LE(std::abs(At(out, w, 0, 0, c) - At(src, w, 0, 0, c)), 1) << op->name;
            EXPECT_LE(std::abs(At(out, w, w - 1, h - 1, c) - At(src, w, w - 1, h - 1, c)), 1) << op->name;
        }
        // The shape must let the effect through in the middle; otherwise an operator that changed
        // nothing would satisfy the corner checks.
        EXPECT_GT(std::abs(At(out, w, w / 2, h / 2) - At(src, w, w / 2, h / 2)), 1) << op->name;
    }
}

// ---- Min-max -----------------------------------------------------------------------------

namespace {

// Gain of the centre of a 3 x 3 grey image whose centre plane value is c and
// whose other eight are e, at slider v.
double MinMaxGain(double v, int c, int e)
{
    // Strength 1 gives s = 0.99, t of about 0.997 and k of about 1.39. Strength 0 gives s = 0 and
    // t = 0, so the gain is 1 whatever the window holds. The cast to float repeats
    // single-precision rounding.
    const double s = float(0.99 * std::pow(v, 0.25));
    const double q = std::pow(s, 4), t = std::pow(s, 0.25), k = (1 - q) * 10 + 1;
    const int mn = std::min(c, e), mx = std::max(c, e);
    // A black centre has no ratio to its mean worth using, and a window without range has nothing
    // to lift.
    if (c == 0 || mx == mn)
        return 1.0;
    // X measures how far the window range reaches toward the limit. For 5000 among 40000 at v =
    // 0.5, k is about 6.2 and the product about 3.3, cut to 1, which makes the gain 1.
    const double X = std::min(1.0, (mx - mn) / 65535.0 * k);
    // The centre moves toward the window mean by the ratio of the two. For 29800 among 30000 at v
    // = 1 the gain is about 1.0059, which lifts the centre to about 29977.
    const double sum = c + 8.0 * e;
    return (1 - t) + t * (sum * 0.111111 / (c + 0.001) * (1 - X) + X);
}

}  // namespace

TEST_F(Denoise, MinMaxStrengthZeroFlatWindowsAndBlackPixelsKeepGainOne)
{
    const int w = 33, h = 21;
    const Image noise = fusiontest::Noise(w, h, 7);
    // Method 0 runs the plain worker and kKeepMethod the blending one. Gain 1 may lose a unit in
    // the conversion back to integers but must not add one.
    for (int method : {0, kKeepMethod}) {
        auto p = DenoiseParams(kMinMax, 0.0f);
        p->p[2][0] = float(method);
        const auto drift = Drift(noise, DenoiseRunOp(kMinMax, w, h, noise, *p));
        EXPECT_EQ(drift.first, 0) << method;
        EXPECT_LE(drift.second, 1) << method;
    }
    auto p = DenoiseParams(kMinMax, 1.0f);
    const Image flat = fusiontest::Flat(w, h, 40000, 20000, 9000);
    EXPECT_LE(DenoiseMaxDiff(DenoiseRunOp(kMinMax, w, h, flat, *p), flat), 1);
    // Plane value 0 (red 3) among bright neighbours: c = 0 gives gain 1.
    Image dark = Grey(3, 3, 30000);
    SetPixel(dark, 3, 1, 1, 3, 0, 0);
    EXPECT_EQ(At(DenoiseRunOp(kMinMax, 3, 3, dark, *p), 3, 1, 1), 3);
}

TEST_F(Denoise, MinMaxGainFollowsTheWindowRange)
{
    // Grey surround e, centre c: a slight dip is lifted toward the mean, a far
    // outlier (range x k >= 1) keeps gain 1.
    struct Case
    {
        float v;
        int c, e;
        bool lifted;
    };
    const Case cases[] = {{1.0f, 29800, 30000, true},  {0.5f, 29800, 30000, true}, {0.2f, 1000, 1100, true},
                          {0.5f, 5000, 40000, false}, {1.0f, 30000, 30000, false}};
    for (const Case& c : cases) {
        // In a 3 x 3 image the window of the centre pixel is the whole image, so no edge rule
        // touches the value checked.
        Image img = Grey(3, 3, c.e);
        SetPixel(img, 3, 1, 1, c.c, c.c, c.c);
        auto p = DenoiseParams(kMinMax, c.v);
        const Image out = DenoiseRunOp(kMinMax, 3, 3, img, *p);
        const double gain = MinMaxGain(c.v, Plane(c.c, c.c, c.c), Plane(c.e, c.e, c.e));
        // Checks the table itself: the lifted flag has to agree with the formula, or the case does
        // not test what it was chosen for.
        EXPECT_EQ(gain > 1.0001, c.lifted) << c.c << " in " << c.e << " gain " << gain;
        EXPECT_NEAR(At(out, 3, 1, 1), std::min(65535.0, c.c * gain), 1.5) << c.c << " in " << c.e << " v " << c.v;
    }
    // A saturated red channel clips at full scale.
    Image img = Grey(3, 3, 34000);
    // The centre luminance is about 0.299 * 65535 + 0.701 * 20000 = 33615, just below the surround
    // of 34000. The gain therefore exceeds 1 and red has to stop at full scale instead of wrapping
    // to a small value.
    SetPixel(img, 3, 1, 1, 65535, 20000, 20000);
    const Image out = DenoiseRunOp(kMinMax, 3, 3, img, *DenoiseParams(kMinMax, 1.0f));
    EXPECT_EQ(At(out, 3, 1, 1, 0), 65535);
    EXPECT_GT(At(out, 3, 1, 1, 1), 20000);
}

TEST_F(Denoise, NeighbourhoodOperatorsWrapColumnsOnlyInPanorama)
{
    // Column W-1 and row H-1 differ a little from a grey image.
    const int w = 6, h = 4;
    const Image plain = Grey(w, h, 20000);
    Image img = plain;
    for (int y = 0; y < h; ++y)
        SetPixel(img, w, w - 1, y, 21000, 21000, 21000);
    for (int x = 0; x < w; ++x)
        SetPixel(img, w, x, h - 1, 21000, 21000, 21000);
    for (const SDenoiseOp* op : {&kMinMax, &kAverage}) {
        auto p = DenoiseParams(*op, 1.0f);
        // The baseline is a run on plain grey and not the source, so a unit lost in the conversion
        // does not count as a difference.
        const Image flat = DenoiseRunOp(*op, w, h, plain, *p);
        MP_UI_SetPanoramaMode(1);
        const Image wrapped = DenoiseRunOp(*op, w, h, img, *p);
        MP_UI_SetPanoramaMode(0);
        const Image cut = DenoiseRunOp(*op, w, h, img, *p);
        // Pixel (0, 1) has the brighter column 5 as a neighbour only after wrapping. Pixel (2, 0)
        // would see the brighter row 3 only if rows wrapped, which must not happen, while (2, 2)
        // touches row 3 directly.
        EXPECT_EQ(At(cut, w, 0, 1), At(flat, w, 0, 1)) << op->name;
        EXPECT_NE(At(wrapped, w, 0, 1), At(flat, w, 0, 1)) << op->name;
        EXPECT_EQ(At(wrapped, w, 2, 0), At(flat, w, 2, 0)) << op->name;
        EXPECT_NE(At(wrapped, w, 2, 2), At(flat, w, 2, 2)) << op->name;
    }
}

TEST_F(Denoise, OneRowImageReadsItsOwnRowAboveAndBelow)
{
    const int w = 17;
    const Image row = fusiontest::Noise(w, 1, 8);
    Image three;
    for (int i = 0; i < 3; ++i)
        three.insert(three.end(), row.begin(), row.end());
    for (const SDenoiseOp* op : {&kMinMax, &kMedian, &kAverage, &kGapfill}) {
        auto p = DenoiseParams(*op, 0.9f, 0.5f, 0.5f);
        const Image one = DenoiseRunOp(*op, w, 1, row, *p);
        const Image mid = DenoiseRunOp(*op, w, 3, three, *p);
        // Three equal rows with clamped edges stay equal through each iteration, so the middle row
        // must match the one-row run, even for the five iterations of kGapfill. Samples 3 * w to 6
        // * w are that middle row.
        EXPECT_EQ(one, Image(mid.begin() + 3 * w, mid.begin() + 6 * w)) << op->name;
        EXPECT_GT(DenoiseMaxDiff(one, row), 1) << op->name;
    }
}

// ---- Median ------------------------------------------------------------------------------

namespace {

// Per-channel median of nine by sorting: rows clamped, columns clamped or wrapped.
Image MedianReference(const Image& src, int w, int h, bool panorama)
{
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // Collects nine values even at a border, where clamping repeats samples, so index
                // 4 is the median in each case. In a 1 x 1 image the nine are the same pixel and
                // the source comes back. The channels are sorted separately, so the result may be
                // a colour that does not occur in the window.
                std::vector<unsigned short> v;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = panorama ? Wrap(x + dx, w) : Clamp(x + dx, 0, w - 1);
                        v.push_back(At(src, w, xx, Clamp(y + dy, 0, h - 1), c));
                    }
                std::sort(v.begin(), v.end());
                out[(size_t(y) * w + x) * 3 + c] = v[4];
            }
    return out;
}

}  // namespace

TEST_F(Denoise, MedianAtFullWeightIsTheSortedFifthOfNine)
{
    // Single columns and single rows make the edge rules decide the whole window, with clamping
    // and with wrapping.
    const int sizes[][2] = {{1, 1}, {1, 7}, {7, 1}, {17, 9}, {64, 5}};
    for (const auto& s : sizes) {
        const int w = s[0], h = s[1];
        const Image src = fusiontest::Noise(w, h, uint32_t(w * 31 + h));
        for (int panorama : {0, 1}) {
            const Image ref = MedianReference(src, w, h, panorama != 0);
            for (int method : {0, kKeepMethod}) {
                auto p = DenoiseParams(kMedian, 1.0f);
                p->p[2][0] = float(method);
                MP_UI_SetPanoramaMode(panorama);
                const Image out = DenoiseRunOp(kMedian, w, h, src, *p);
                MP_UI_SetPanoramaMode(0);
                // The blending worker passes the median through float and back, so its result is
                // compared with the round trip of the reference; the plain worker must match it
                // exactly.
                EXPECT_EQ(out, method ? RoundTrip(ref) : ref) << w << "x" << h << " panorama " << panorama
                                                              << " method " << method;
            }
        }
    }
}

TEST_F(Denoise, MedianWeightZeroReturnsTheSource)
{
    const int w = 23, h = 11;
    const Image src = fusiontest::Noise(w, h, 3);
    for (int method : {0, kKeepMethod}) {
        auto p = DenoiseParams(kMedian, 0.0f);
        p->p[2][0] = float(method);
        const auto drift = Drift(src, DenoiseRunOp(kMedian, w, h, src, *p));
        // Upward drift is forbidden even in the blending worker; one unit down is what its
        // truncation may cost.
        EXPECT_EQ(drift.first, 0);
        EXPECT_LE(drift.second, 1);
    }
}

// ---- Average -----------------------------------------------------------------------------

namespace {

// The average denoise in double precision, mask curve 1.
Image AverageReference(const Image& src, int w, int h, float v, bool panorama, float lr = 0.299f, float lg = 0.587f,
                       float lb = 0.114f)
{
    // The weights are scaled by 16383 but the sums are shifted by 14 bits. With the default
    // weights they are 4898, 9616 and 1867, so the luminance of a neighbour comes out slightly
    // below the float luminance of an equally bright centre.
    const long wr = int(lr * 16383), wg = int(lg * 16383), wb = int(lb * 16383);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned short* c = &src[(size_t(y) * w + x) * 3];
            const float lum = (lr * (c[0] / 65535.0f) + lg * (c[1] / 65535.0f) + lb * (c[2] / 65535.0f)) * 65535.0f;
            // The limit is needed when the luminance weights add up to more than 1, as in the run
            // with 0.9 for all three.
            const long Yc = std::clamp(int(lum), 0, 65535);
            double a = 0, sum[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = panorama ? Wrap(x + dx, w) : Clamp(x + dx, 0, w - 1);
                    const unsigned short* n = &src[(size_t(Clamp(y + dy, 0, h - 1)) * w + xx) * 3];
                    for (int ch = 0; ch < 3; ++ch)
                        sum[ch] += n[ch];
                    const long Yn = (wr * n[0] + wg * n[1] + wb * n[2]) >> 14;
                    // Differences count by their low 16 bits. With weights of 0.9 a grey neighbour
                    // of 52095 gives 140641 against a centre held at 65535; the difference 75106
                    // becomes 9570. The centre itself is left out, because its two luminances are
                    // computed differently and need not cancel.
                    if (dx || dy)
                        a += std::pow((std::abs(Yc - Yn) & 0xFFFF) / 65535.0, v + 0.005);
                }
            // Eight terms of at most 1 divided by nine keep k at 8/9 or below, so at least a ninth
            // of the window mean goes into the result. Small differences bring k near 0 and the
            // pixel near the mean.
            const double k = a / 9;
            for (int ch = 0; ch < 3; ++ch) {
                const double A = (1 - k) * sum[ch] / 9 + k * c[ch];
                out[(size_t(y) * w + x) * 3 + ch] = static_cast<unsigned short>(std::clamp(A, 0.0, 65535.0));
            }
        }
    return out;
}

// The light averaging pass in double precision, with its sample set spelt out.
Image SubAverageReference(const Image& src, int w, int h, float f, float e, bool panorama)
{
    const long wr = int(0.299f * 16383), wg = int(0.587f * 16383), wb = int(0.114f * 16383);
    // Strength as a truncated 14-bit fraction: 0.3 gives 4915 and 1 gives 16384, which leaves
    // nothing of Yc in the blend below.
    const long u = int(e * 16384);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            long sum[3] = {0, 0, 0};
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int yy = y + dy, xx = x + dx;
                    // The two modes drop opposite sides: panorama wraps columns and skips rows
                    // outside, the normal mode clamps rows and skips columns outside. A corner
                    // pixel has six samples in both modes, provided the image is at least two
                    // pixels wide and high.
                    if (panorama) {
                        if (yy < 0 || yy >= h)
                            continue;
                        xx = Wrap(xx, w);
                    } else {
                        if (xx < 0 || xx >= w)
                            continue;
                        yy = Clamp(yy, 0, h - 1);
                    }
                    const unsigned short* s = &src[(size_t(yy) * w + xx) * 3];
                    for (int ch = 0; ch < 3; ++ch)
                        sum[ch] += s[ch];
                    // The centre sample lies inside the image in both modes, so n is at least 1
                    // and the divisions below are defined.
                    ++n;
                }
            const unsigned short* c = &src[(size_t(y) * w + x) * 3];
            const long Yc = (wr * c[0] + wg * c[1] + wb * c[2]) >> 14;
            const long Ym = ((wr * sum[0] + wg * sum[1] + wb * sum[2]) / n) >> 14;
            // The blend is divided by n once more before it is taken from Yc, so d does not vanish
            // in a flat window: at luminance 45000 with nine samples it is about 40000, and hh is
            // about 0.068.
            const long d = Yc - ((((16384 - u) * Yc + u * Ym) >> 14) / n);
            const double hh = std::abs(d) / double(n) / 65535.0;
            for (int ch = 0; ch < 3; ++ch) {
                const double mean = double(sum[ch]) / n;
                // For f and e in 0..1 the factor stays in 0..1 as well, so the value lies between
                // the centre and the mean and needs no clamp before the cast.
                out[(size_t(y) * w + x) * 3 + ch] =
                    static_cast<unsigned short>(c[ch] + f * e * (1 - hh) * (mean - c[ch]));
            }
        }
    return out;
}

}  // namespace

TEST_F(Denoise, AverageMatchesItsFormulaWithEdgesRepeatedOrWrapped)
{
    const int w = 19, h = 7;
    Image src = fusiontest::Noise(w, h, 31);
    for (auto& v : src)
        v = static_cast<unsigned short>(20000 + v / 16);  // small differences: real averaging
    for (int panorama : {0, 1}) {
        for (float v : {0.1f, 0.9f}) {
            auto p = DenoiseParams(kAverage, v);
            MP_UI_SetPanoramaMode(panorama);
            const Image out = DenoiseRunOp(kAverage, w, h, src, *p);
            MP_UI_SetPanoramaMode(0);
            const Image ref = AverageReference(src, w, h, v, panorama != 0);
            EXPECT_LE(DenoiseMaxDiff(out, ref), 1) << "panorama " << panorama << " v " << v;
            // The reference check alone would not show that this input averages at all; a change
            // of more than 50 units does.
            EXPECT_GT(DenoiseMaxDiff(out, src), 50);
        }
    }
    // Luminance weights whose sums need more than 32 bits.
    {
        Image bright = src;
        for (auto& v : bright)
            v = static_cast<unsigned short>(v + 28000);
        auto p = DenoiseParams(kAverage, 0.3f);
        // Each weight becomes 14744. For a grey of 52095 the weighted sum is about 2.30e9, past
        // the largest signed 32-bit value of about 2.15e9.
        p->lumr = p->lumg = p->lumb = 0.9f;
        const Image ref = AverageReference(bright, w, h, 0.3f, false, 0.9f, 0.9f, 0.9f);
        EXPECT_LE(DenoiseMaxDiff(DenoiseRunOp(kAverage, w, h, bright, *p), ref), 1);
    }
    // A flat image comes back at most one unit lower.
    const Image flat = fusiontest::Flat(w, h, 50000, 1234, 30001);
    const auto drift = Drift(flat, DenoiseRunOp(kAverage, w, h, flat, *DenoiseParams(kAverage, 0.1f)));
    EXPECT_EQ(drift.first, 0);
    EXPECT_LE(drift.second, 1);
}

TEST_F(Denoise, SubAverageLeavesTheSourceAtZeroStrengthOrWeight)
{
    const int w = 31, h = 17;
    const Image src = fusiontest::Noise(w, h, 11);
    // A zero in either factor makes the correction exactly 0. The source must come back bit for
    // bit, without the unit of loss allowed for the other operators.
    for (const auto& fe : {std::pair{0.0f, 0.7f}, std::pair{0.6f, 0.0f}, std::pair{0.0f, 0.0f}}) {
        auto p = DenoiseParams(kSubAverage, fe.first, fe.second);
        EXPECT_EQ(DenoiseRunOp(kSubAverage, w, h, src, *p), src) << fe.first << " " << fe.second;
    }
}

TEST_F(Denoise, SubAverageTakesOnlyTheSamplesInsideTheCutSide)
{
    // Without panorama the columns outside are left out (six samples at the
    // side edges, never a repeated column); in panorama the rows are.
    const int w = 13, h = 9;
    const Image src = fusiontest::Noise(w, h, 17);
    for (int panorama : {0, 1}) {
        for (const auto& fe : {std::pair{1.0f, 1.0f}, std::pair{0.6f, 0.3f}}) {
            auto p = DenoiseParams(kSubAverage, fe.first, fe.second);
            MP_UI_SetPanoramaMode(panorama);
            const Image out = DenoiseRunOp(kSubAverage, w, h, src, *p);
            MP_UI_SetPanoramaMode(0);
            const Image ref = SubAverageReference(src, w, h, fe.first, fe.second, panorama != 0);
            EXPECT_LE(DenoiseMaxDiff(out, ref), 1) << "panorama " << panorama << " f " << fe.first;
            // Full-range noise moves far even at f * e = 0.18, so a run that barely changes the
            // image fails here.
            EXPECT_GT(DenoiseMaxDiff(out, src), 1000);
        }
    }
}

TEST_F(Denoise, AverageRowLoopsGiveThePerPixelWorkersBytes)
{
    // The row loops of a plain run (two images or in place) against the
    // per-pixel workers: the blending worker at the layer method that keeps
    // the effect for the average denoise, the shapes worker with a shape far
    // off the image (geometry opacity 1) for the light pass. Odd widths, the
    // sides of both edge rules, one and eight threads.
    const float offImage[8] = {2, 0.1f, 0.1f, 1, 0.5f, 1, 3.0f, 3.0f};
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 5}, {37, 23}, {131, 70}};
    for (const auto& [w, h] : sizes) {
        const Image src = fusiontest::Noise(w, h, unsigned(w * 31 + h));
        for (int panorama : {0, 1}) {
            for (int threads : {1, 8}) {
                MP_UI_SetPanoramaMode(panorama);
                MP_InitThreadCount(threads);
                const std::string at = std::to_string(w) + "x" + std::to_string(h) + " panorama " +
                                       std::to_string(panorama) + " threads " + std::to_string(threads);
                auto avg = DenoiseParams(kAverage, 0.35f);
                // A curve that starts at 0.3 makes the mask depend on the pixel, so the row loops
                // have to apply it as the per-pixel worker does.
                SetCurve(avg.get(), kAverage.maskRow, 0.3f, 1.0f);
                const Image rows = DenoiseRunOp(kAverage, w, h, src, *avg);
                const Image inPlace = DenoiseRunInPlace(kAverage, w, h, src, *avg);
                // The record stays the same but for the layer method, which moves the run from the
                // row loops to the blending worker.
                avg->p[kAverage.blendRow][0] = float(kKeepMethod);
                const Image perPixel = DenoiseRunOp(kAverage, w, h, src, *avg);
                // Exact equality, stricter than the one unit allowed in
                // BlendingWorkerAtFullEffectMatchesThePlainWorker: the two paths must round in the
                // same way.
                EXPECT_EQ(rows, perPixel) << "average " << at;
                EXPECT_EQ(inPlace, perPixel) << "average in place " << at;
                for (const auto& fe : {std::pair{1.0f, 1.0f}, std::pair{0.6f, 0.3f}}) {
                    auto sub = DenoiseParams(kSubAverage, fe.first, fe.second);
                    const Image subRows = DenoiseRunOp(kSubAverage, w, h, src, *sub);
                    const Image subInPlace = DenoiseRunInPlace(kSubAverage, w, h, src, *sub);
                    // The light pass has no blend row, so a shape is its way into the per-pixel
                    // worker. It is added after both row-loop runs, which need the geometry row
                    // empty.
                    std::memcpy(&sub->p[kSubAverage.geometryRow][0], offImage, sizeof offImage);
                    const Image subPerPixel = DenoiseRunOp(kSubAverage, w, h, src, *sub);
                    EXPECT_EQ(subRows, subPerPixel) << "light pass f " << fe.first << " " << at;
                    EXPECT_EQ(subInPlace, subPerPixel) << "light pass in place f " << fe.first << " " << at;
                }
            }
        }
    }
}

// ---- Gap fill ----------------------------------------------------------------------------

TEST_F(Denoise, GapfillIterationCountFromTheSlider)
{
    // Ten iterations per slider unit, held in 1..10: 0 and 0.05 still give one, and 2.0 gives no
    // more than 1.0 does. The iteration test below relies on 0.3 giving 3.
    const std::pair<float, int> cases[] = {{0.0f, 1}, {0.05f, 1}, {0.3f, 3}, {0.5f, 5}, {1.0f, 10}, {2.0f, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(MP_DeNoiseGapfillIterations(c.first), c.second) << c.first;
}

TEST_F(Denoise, GapfillFillsModerateDeviationsOnly)
{
    // A flat surround at 30000; the centre 10 % or 50 % of full scale off it,
    // at T = 0.25, one iteration, no softening.
    const int w = 5, h = 5;
    const struct
    {
        int offset;
        bool filled;
    } cases[] = {{6554, true}, {-6554, true}, {32768, false}, {655, false}};
    // Offset 6554 is about 0.1 of full scale, below T = 0.25, and is filled from either side.
    // 32768 is about 0.5 and counts as real detail, while 655, about 0.01, is too small to be
    // filled.
    for (const auto& c : cases) {
        Image img = Grey(w, h, 30000);
        SetPixel(img, w, 2, 2, 30000 + c.offset, 30000 + c.offset, 30000 + c.offset);
        const Image out = DenoiseRunOp(kGapfill, w, h, img, *DenoiseParams(kGapfill, 0.25f, 0.0f, 0.0f));
        // With S = 0 a filled centre takes the window median, here 30000 because eight of the nine
        // samples have it. It passes through float, hence RoundTrip; an unfilled pixel keeps its
        // exact value.
        EXPECT_EQ(At(out, w, 2, 2), c.filled ? RoundTrip(30000) : 30000 + c.offset) << c.offset;
    }
    // T = 0 fills nothing: the source, not even round-tripped.
    const Image noise = fusiontest::Noise(17, 9, 4);
    EXPECT_EQ(DenoiseRunOp(kGapfill, 17, 9, noise, *DenoiseParams(kGapfill, 0.0f, 1.0f, 0.5f)), noise);
}

TEST_F(Denoise, GapfillSofteningMovesFromMedianToMean)
{
    const int w = 5, h = 5;
    Image img = fusiontest::Noise(w, h, 9);
    for (auto& v : img)
        v = static_cast<unsigned short>(30000 + v / 64);
    // The surround lies in 30000..31023, so 36000 deviates by less than 0.1 of full scale and is
    // filled at T = 0.25.
    SetPixel(img, w, 2, 2, 36000, 36000, 36000);
    for (float S : {0.0f, 1.0f}) {
        const Image out = DenoiseRunOp(kGapfill, w, h, img, *DenoiseParams(kGapfill, 0.25f, 0.0f, S));
        for (int c = 0; c < 3; ++c) {
            std::vector<int> v;
            // The window includes the centre with its 36000, which lifts the mean by several
            // hundred units above the median. That gap keeps the results for S = 0 and S = 1
            // apart.
            for (int y = 1; y <= 3; ++y)
                for (int x = 1; x <= 3; ++x)
                    v.push_back(At(img, w, x, y, c));
            std::sort(v.begin(), v.end());
            double mean = 0;
            for (int s : v)
                mean += s / 9.0;
            EXPECT_NEAR(At(out, w, 2, 2, c), S == 0.0f ? v[4] : mean, 1.0) << "S " << S << " channel " << c;
        }
    }
}

TEST_F(Denoise, GapfillIterationsShrinkThresholdAndSoftening)
{
    // n iterations equal n single runs at (n - j) / n of T and S.
    const int w = 29, h = 13;
    Image src = fusiontest::Noise(w, h, 12);
    for (auto& v : src)
        v = static_cast<unsigned short>(20000 + v / 4);
    const float T = 0.2f, S = 0.6f;
    const int n = 3;
    const Image together = DenoiseRunOp(kGapfill, w, h, src, *DenoiseParams(kGapfill, T, 0.3f, S));
    Image stepwise = src;
    for (int j = 0; j < n; ++j) {
        // For n = 3 the thresholds are 0.2, 0.133 and 0.067 and the softening is 0.6, 0.4 and 0.2.
        // The iteration slider at 0 makes each run a single pass. Keep the order of multiplying
        // and dividing: another rounding of T or S could break the exact match.
        auto p = DenoiseParams(kGapfill, float(n - j) * T / float(n), 0.0f, float(n - j) * S / float(n));
        stepwise = DenoiseRunOp(kGapfill, w, h, stepwise, *p);
    }
    // Equality means that one iteration hands the next nothing but the stored 16-bit pixels.
    EXPECT_EQ(together, stepwise);
    // A single pass with the same T and S must differ, otherwise the iterations would have had no
    // effect on this image.
    EXPECT_NE(together, DenoiseRunOp(kGapfill, w, h, src, *DenoiseParams(kGapfill, T, 0.0f, S)));
}

// ---- Radial weight table -----------------------------------------------------------------

namespace {

// A record whose footprint half-widths are those of radius r.
std::unique_ptr<MP_Params> Footprint(int r)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    // Set before the widths are computed, so that they are built with this exponent and not with
    // the cleared value.
    p->kernel_exponent = 2.0f;
    MP_calcKernelWidths(r, p.get());
    return p;
}

}  // namespace

TEST_F(Denoise, RadialWeightsOfTheTwoScales)
{
    for (int k : {1, 2, 7, 40, 500}) {
        // At distance k the table index is 65535 / 2, truncated to 32767. At the corner of the
        // square the squared distance is 2 * k * k and the index 65535, or 65534 when the float
        // product rounds down.
        const float gauss = 65535.0f / (2.0f * float(k) * float(k));
        MP_RunRadialWeightTable(k, gauss, Footprint(k).get());
        EXPECT_EQ(MP_RadialWeight(0, 0), 1.0f) << k;
        EXPECT_EQ(MP_RadialWeight(k, 0), g_afExpTable[32767]) << k;
        EXPECT_EQ(MP_RadialWeight(0, -k), g_afExpTable[32767]) << k;
        const float corner = MP_RadialWeight(k, k);
        EXPECT_TRUE(corner == g_afExpTable[65535] || corner == g_afExpTable[65534]) << k;
        EXPECT_EQ(MP_RadialWeight(-k, -k), corner);

        // With this scale the index is the squared distance in units of k * k: 0 inside the
        // circle, 1 from its rim outward and 2 at the corner at most. Hence the three table
        // entries accepted below.
        MP_RunRadialWeightTable(k, 1.0f / (float(k) * float(k)), Footprint(k).get());
        for (int ky = -k; ky <= k; ++ky)
            for (int kx = -k; kx <= k; ++kx) {
                const float v = MP_RadialWeight(kx, ky);
                ASSERT_TRUE(v == 1.0f || v == g_afExpTable[1] || v == g_afExpTable[2]) << k << " " << kx << "," << ky;
            }
    }
}

TEST_F(Denoise, RadialWeightsCoverTheWholeFootprintWhateverCameBefore)
{
    // Half-widths are odd: radius 4 has rows reaching column 5. A wide run
    // first, or a cleared table first, must leave the same weights on every
    // offset of the footprint, the columns beyond k included.
    const int k = 4;
    auto fp = Footprint(k);
    // The test needs a footprint wider than k; if the widths ever stopped at column 4, the columns
    // beyond k would go unchecked.
    ASSERT_GT(fp->lx_max, k);
    const float scale = 65535.0f / (2.0f * k * k);
    std::fill(std::begin(g_RadialWeightTable), std::end(g_RadialWeightTable), 0.0f);
    const int reach = MP_RunRadialWeightTable(k, scale, fp.get());
    EXPECT_EQ(reach, fp->lx_max);
    std::vector<float> clean;
    for (int ky = -k; ky <= k; ++ky)
        for (int kx = -reach; kx <= reach; ++kx) {
            // With k = 4 the scale is about 2048. Offset (5, 0) gives index 51199, while (5, 4)
            // would give about 83966 and is held at the last entry, 65535.
            const float want = g_afExpTable[std::min(65535, int(float(kx * kx + ky * ky) * scale))];
            ASSERT_EQ(MP_RadialWeight(kx, ky), want) << kx << "," << ky;
            clean.push_back(want);
        }
    // Fills the table with weights of another radius and scale; whatever the next run fails to
    // overwrite shows up as a difference from clean.
    MP_RunRadialWeightTable(300, 0.01f, Footprint(300).get());
    MP_RunRadialWeightTable(k, scale, fp.get());
    // The loops below visit the offsets in the order in which clean was filled, so a running index
    // is enough.
    size_t i = 0;
    for (int ky = -k; ky <= k; ++ky)
        for (int kx = -reach; kx <= reach; ++kx)
            ASSERT_EQ(MP_RadialWeight(kx, ky), clean[i++]) << kx << "," << ky;
    // Radii beyond the table are limited: no write outside it.
    EXPECT_EQ(MP_RunRadialWeightTable(100000, 0.5f, Footprint(600).get()), MP_SPATIAL_WEIGHT_COLUMNS);
    // A radius below 1 is raised to 1, and the call must cope with a null record. The centre
    // weight is checked afterwards to show that the table was still written.
    EXPECT_EQ(MP_RunRadialWeightTable(-3, 0.5f, nullptr), 1);
    EXPECT_EQ(MP_RadialWeight(0, 0), 1.0f);
}

}  // namespace denoise_test
