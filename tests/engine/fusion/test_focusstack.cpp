/*
 * Tests the focus-stacking weight functions, which turn a three-channel 16-bit image into one
 * weight per pixel. The table kMembers drives the shared checks on sharpness, flat input, thread
 * splits, abort and null buffers. Other tests recompute the weights: Worked holds the measures in
 * double precision, SparseGridInOrder repeats the sparse-grid sum in float for an exact
 * comparison, and the pyramid test rebuilds its map from three single-scale runs. In these
 * references a measure is scaled by omega, lowered by theta, clamped to 0..1 and stored as
 * 1..65535, so 0 can mark an unwritten pixel.
 */
#include "engine/fusion/mp_focusstack.h"
#include "engine/fusion/mp_fusion_weights.h"
#include "engine/imaging/mp_resample.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "fusion_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

using namespace fusiontest;

namespace {

struct Member
{
    const char* name;
    MP_KernelDriverFn* fn;
};

// Tests that loop over this table cover a new member as soon as it is added here; the name goes
// into the failure messages.
const Member kMembers[] = {
    {"psflum", MP_calcPixelHDRfocusstackpsflum},
    {"psfrgb", MP_calcPixelHDRfocusstackpsfrgb},
    {"lin", MP_calcPixelHDRfocusstacklin},
    {"lum", MP_calcPixelHDRfocusstacklum},
    {"mce", MP_calcPixelHDRfocusstackmce},
    {"mse", MP_calcPixelHDRfocusstackmse},
    {"var", MP_calcPixelHDRfocusstackvar},
    {"rgb", MP_calcPixelHDRfocusstackrgb},
    {"pyramidmce", MP_calcPixelHDRfocusstackpyramidmce},
    {"pyramidmse", MP_calcPixelHDRfocusstackpyramidmse},
    {"pyramidvar", MP_calcPixelHDRfocusstackpyramidvar},
    {"pyramidrgb", MP_calcPixelHDRfocusstackpyramidrgb},
};

// The map starts at 0, a value the weight encoding does not produce, so a pixel left out shows up
// in the caller's checks. A failing return code is recorded as a test failure, but the map is
// still returned.
std::vector<unsigned short> RunMember(MP_KernelDriverFn* fn, std::vector<unsigned short>& img, int w,
                                int h, MP_Params* p)
{
    std::vector<unsigned short> out(size_t(w) * h, 0);
    EXPECT_EQ(fn(w, h, img.data(), out.data(), 6, 2, p), 0);
    return out;
}

// Fine texture: a checkerboard whose contrast varies randomly from pixel to
// pixel, so every pixel stands out from its neighbourhood.
std::vector<unsigned short> Texture(int w, int h)
{
    std::vector<unsigned short> img = Noise(w, h, 777);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                unsigned short& v = img[(size_t(y) * w + x) * 3 + c];
                // amp lies in 8000..27999, so the results stay within 4769..60767 and fit 16 bits,
                // and direct neighbours differ by at least 16000.
                const int amp = 8000 + v % 20000;
                v = static_cast<unsigned short>(((x + y) & 1) ? 32768 + amp : 32768 - amp);
            }
    return img;
}

} // namespace

TEST(FocusStackScale, FollowsTheHaloSlider)
{
    EXPECT_FLOAT_EQ(MP_CalcFocusStackScale(1.0f), 1.0f);
    // The lower end is not zero, so p1 = 0 in the tests below means a working scale of about a
    // quarter.
    EXPECT_NEAR(MP_CalcFocusStackScale(0.0f), std::pow(0.1f, 0.6f), 1e-6);
    EXPECT_NEAR(MP_CalcFocusStackScale(0.0f), 0.251f, 1e-3);
}

// The property the series relies on: an image beats its defocused copy where
// there is texture, at full and at reduced working scale.
TEST(FocusStackMembers, SharpImageBeatsItsBlurredCopy)
{
    const int w = 96, h = 64;
    std::vector<unsigned short> sharp = Texture(w, h);
    std::vector<unsigned short> soft = BoxBlur(sharp, w, h, 2);
    for (float p1 : {1.0f, 0.5f}) {
        auto p = MakeParams(0.04f, p1, 0.5f, 0.0f);
        for (const Member& m : kMembers) {
            std::vector<unsigned short> a = RunMember(m.fn, sharp, w, h, p.get());
            std::vector<unsigned short> b = RunMember(m.fn, soft, w, h, p.get());
            size_t wins = 0;
            for (size_t i = 0; i < a.size(); ++i)
                wins += a[i] > b[i];
            // Of the 6144 pixels at most 307 may fail to win; an equal weight counts as a failure,
            // since the comparison is strict.
            EXPECT_GE(double(wins), 0.95 * double(a.size())) << m.name << " p1 " << p1;
        }
    }
}

TEST(FocusStackMembers, FlatImageOrZeroWeightGivesOnes)
{
    const int w = 24, h = 17;
    // Channels differ within a pixel but not between pixels, so a measure that compared red with
    // green would find contrast here and fail.
    std::vector<unsigned short> flat = Flat(w, h, 20000, 30000, 40000);
    std::vector<unsigned short> noise = Noise(w, h);
    struct { std::vector<unsigned short>* img; float p2; float p3; } cases[] = {
        {&flat, 0.5f, 0.0f}, {&flat, 1.0f, 0.3f}, {&noise, 0.0f, 0.0f}, {&noise, 0.0f, 0.5f}};
    for (const auto& c : cases)
        for (float p1 : {1.0f, 0.0f}) {
            auto p = MakeParams(0.06f, p1, c.p2, c.p3);
            for (const Member& m : kMembers) {
                std::vector<unsigned short> out = RunMember(m.fn, *c.img, w, h, p.get());
                // Both kinds of case lead to the lowest code: a flat image has a measure of 0, and
                // p2 = 0 makes omega = (2 * 0)^3 = 0. Zero minus theta clamps to 0, which is
                // stored as 1.
                for (unsigned short v : out)
                    ASSERT_EQ(v, 1) << m.name << " p2 " << c.p2 << " p1 " << p1;
            }
        }
}

TEST(FocusStackMembers, EveryRowWrittenForAnyThreadCountAndHeight)
{
    ThreadCountGuard guard;
    const int W = 4;
    // Mixes more threads than rows (64 threads, H = 1) with heights that do not divide evenly (385
    // rows on 3 or 8 threads), where rows at a split are easily lost or done twice.
    for (int threads : {1, 3, 8, 64}) {
        MP_InitThreadCount(threads);
        for (int H : {1, 63, 385, 1000}) {
            std::vector<unsigned short> img = Noise(W, H, uint32_t(H + threads));
            auto p = MakeParams(0.04f, 1.0f, 0.5f, 0.2f);
            for (const Member& m : kMembers) {
                std::vector<unsigned short> out(size_t(W) * H + 8, 0);
                // The eight values behind the map must survive, which catches a thread that runs
                // past its last row.
                std::fill(out.end() - 8, out.end(), 0xABCD);
                ASSERT_EQ(m.fn(W, H, img.data(), out.data(), 6, 2, p.get()), 0) << m.name;
                for (int i = 0; i < W * H; ++i)
                    ASSERT_NE(out[i], 0) << m.name << " threads " << threads << " H " << H
                                         << " pixel " << i;
                for (size_t i = size_t(W) * H; i < out.size(); ++i)
                    ASSERT_EQ(out[i], 0xABCD) << m.name;
            }
        }
    }
}

TEST(FocusStackMembers, HugeRadiusAndTinyImagesStayInside)
{
    // A radius slider far beyond the kernel table and images smaller than one
    // working pixel must neither crash nor leave pixels unwritten.
    for (auto size : {std::pair<int, int>{1, 1}, {2, 3}, {9, 2}}) {
        const int w = size.first, h = size.second;
        std::vector<unsigned short> img = Noise(w, h);
        // A p0 of 30 asks for 30 * 50 = 1500 pixels, while the row table lx is centred at index
        // 500. With p1 = 0 the scale of about 0.251 turns even 9 x 2 into roughly 2.3 x 0.5
        // working pixels.
        for (float p0 : {0.0f, 30.0f}) {
            auto p = MakeParams(p0, 0.0f, 0.5f, 0.0f);
            for (const Member& m : kMembers) {
                std::vector<unsigned short> out = RunMember(m.fn, img, w, h, p.get());
                for (unsigned short v : out)
                    ASSERT_NE(v, 0) << m.name << " " << w << "x" << h;
            }
        }
    }
}

TEST(FocusStackMembers, ThresholdCutsWeakContrast)
{
    const int w = 32, h = 32;
    // Blurring weakens the contrast; weights held at the upper clamp in both runs would hide the
    // effect of the threshold.
    std::vector<unsigned short> img = BoxBlur(Noise(w, h), w, h, 3);
    for (const Member& m : kMembers) {
        auto lo = MakeParams(0.04f, 1.0f, 0.5f, 0.0f);
        auto hi = MakeParams(0.04f, 1.0f, 0.5f, 1.0f);
        std::vector<unsigned short> a = RunMember(m.fn, img, w, h, lo.get());
        std::vector<unsigned short> b = RunMember(m.fn, img, w, h, hi.get());
        // Pixel by pixel the two maps may tie, because both weights can be clamped to 1; only the
        // sums have to differ strictly.
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_LE(b[i], a[i]) << m.name;
        EXPECT_LT(std::accumulate(b.begin(), b.end(), 0.0), std::accumulate(a.begin(), a.end(), 0.0))
            << m.name;
    }
}

TEST(FocusStackMembers, ReportNoProgressAndWriteNothingWhileAborted)
{
    const int w = 40, h = 300;
    std::vector<unsigned short> img = Texture(w, h);
    for (float p1 : {1.0f, 0.0f}) {
        auto p = MakeParams(0.04f, p1, 0.5f, 0.1f);
        for (const Member& m : kMembers) {
            {
                // The inner block ends the capture before the abort run starts.
                ProgressCapture capture;
                RunMember(m.fn, img, w, h, p.get());
                EXPECT_TRUE(ProgressCapture::Reports().empty()) << m.name;
            }
            // An aborted run still returns 0, so the return code says nothing about it; the
            // untouched 7s are the sign that no row was written.
            std::vector<unsigned short> out(size_t(w) * h, 7);
            MP_UI_SetCalcAbort(1);
            const int rc = m.fn(w, h, img.data(), out.data(), 6, 2, p.get());
            // Cleared before the checks, because the flag outlives the call and would make the
            // next member's run write nothing.
            MP_UI_SetCalcAbort(0);
            EXPECT_EQ(rc, 0) << m.name;
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned short v) { return v == 7; }))
                << m.name << " p1 " << p1;
        }
    }
}

TEST(FocusStackMembers, NullBuffersAreRefused)
{
    auto p = MakeParams();
    unsigned short out[4] = {7, 7, 7, 7};
    for (const Member& m : kMembers) {
        EXPECT_EQ(m.fn(2, 2, nullptr, out, 6, 2, p.get()), MP_ZEROPOINTER) << m.name;
        EXPECT_EQ(out[0], 7);
    }
}

TEST(FocusStackMembers, VarianceIsTheWindowMeanOfNeighbourDifferences)
{
    const int w = 23, h = 19;
    std::vector<unsigned short> img = Noise(w, h, 4242);
    auto p = MakeParams(0.1f, 1.0f, 0.6f, 0.1f);   // R = 5, omega 1.728, theta 0.02
    std::vector<unsigned short> out = RunMember(MP_calcPixelHDRfocusstackvar, img, w, h, p.get());
    auto px = [&](int x, int y, int c) {
        // A neighbour outside the image reads as the edge pixel, so at the border it adds a
        // difference of 0 but still counts in the divisor 12, which is four neighbours times three
        // channels.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return int(img[(size_t(y) * w + x) * 3 + c]);
    };
    std::vector<double> m(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int s = 0;
            const int nb[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
            for (const auto& d : nb)
                for (int c = 0; c < 3; ++c)
                    s += std::abs(px(x + d[0], y + d[1], c) - px(x, y, c));
            m[size_t(y) * w + x] = s / 65535.0 / 12.0;
        }
    const float omega = 1.2f * 1.2f * 1.2f, theta = 0.1f * 0.5f * 0.40f;
    const int R = 5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            int n = 0;
            // The window is clipped, not padded: n counts the pixels inside, so the corner (0, 0)
            // averages over rows 0 to 5 only.
            for (int ky = std::max(-R, -y); ky <= std::min(R, h - 1 - y); ++ky) {
                const int hw = p->lx[500 + ky];
                for (int kx = std::max(-hw, -x); kx <= std::min(hw, w - 1 - x); ++kx) {
                    sum += m[size_t(y + ky) * w + x + kx];
                    ++n;
                }
            }
            const float v = std::clamp(float(sum / n) * omega - theta, 0.0f, 1.0f);
            // The sum here is kept in double, so a difference of one code is allowed for rounding.
            ASSERT_NEAR(out[size_t(y) * w + x], int(v * 65534.0f + 1.0f), 1) << x << "," << y;
        }
}

namespace {

// Worked values of the single-scale members at working scale 1 (p1 = 1) on a
// small image (below one megapixel: no size factor), straight from the
// measures' definitions, in double precision.
struct Worked
{
    int w, h;
    // Held by reference: the image and the parameters must outlive this object, and each call
    // reads their current values.
    const std::vector<unsigned short>& img;
    const MP_Params& p;

    int Px(int x, int y, int c) const
    {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return int(img[(size_t(y) * w + x) * 3 + c]);
    }
    int Lum(int x, int y) const
    {
        // Each weight is truncated to an integer before the sum. Weights that add up to at most 1
        // keep the sum at or below 65535 * 16384 = 1073725440, which fits an int.
        const int wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
        return (Px(x, y, 0) * wr + Px(x, y, 1) * wg + Px(x, y, 2) * wb) >> 14;
    }
    // Mean of f over the window of (x, y): rows -R..R, half-widths lx, clipped.
    template <class F>
    double WindowMean(int x, int y, int R, F f) const
    {
        double sum = 0.0;
        int n = 0;
        for (int ky = std::max(-R, -y); ky <= std::min(R, h - 1 - y); ++ky) {
            const int hw = p.lx[500 + ky];
            for (int kx = std::max(-hw, -x); kx <= std::min(hw, w - 1 - x); ++kx) {
                sum += f(x + kx, y + ky);
                ++n;
            }
        }
        return sum / n;
    }
    // Per-pixel measure of the four direct neighbours.
    double Neighbour(const char* kind, int x, int y) const
    {
        const int nb[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        const std::string k = kind;
        double acc = 0.0;
        if (k == "rgb") {
            // Centre plus four neighbours against their truncated integer mean. Luminances 10, 20,
            // 20, 20, 30 give F = 100 / 5 = 20, deviations that add up to 20, and a result of 4 /
            // 65535.
            int l[5] = {Lum(x, y), 0, 0, 0, 0}, total = l[0];
            for (int i = 0; i < 4; ++i)
                total += (l[i + 1] = Lum(x + nb[i][0], y + nb[i][1]));
            const int F = total / 5;
            for (int v : l)
                acc += std::abs(v - F);
            return acc / 65535.0 / 5.0;
        }
        for (const auto& d : nb) {
            if (k == "mce") {
                // The channels are summed before the difference is taken, so +100 in red and -100
                // in green cancel out. The mse and var measures below take each channel on its own
                // and would count both.
                int sq = 0, sp = 0;
                for (int c = 0; c < 3; ++c) {
                    sq += Px(x + d[0], y + d[1], c);
                    sp += Px(x, y, c);
                }
                const double e = std::abs(sq - sp) / 65535.0 * 0.33333;
                acc += e * e * e;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const double diff = Px(x + d[0], y + d[1], c) - Px(x, y, c);
                acc += k == "mse" ? (diff / 65535.0) * (diff / 65535.0) : std::fabs(diff);
            }
        }
        // The mean of the cubes goes under a square root: with e = 0.25 for all four neighbours
        // each cube is 0.015625 and the result is 0.125.
        if (k == "mce")
            return std::sqrt(0.25 * acc);
        if (k == "mse")
            return std::sqrt(acc / 12.0);
        return acc / 65535.0 / 12.0;   // var
    }
    // Calls f(xa, ya, xb, yb) for the points of the sparse grid of offsets
    // -g, -g + t, ... <= g around (x, y) in each of the four directions whose
    // neighbour (xb, yb) lies inside the image, in the measure's order.
    template <class F>
    void ForSparseGrid(int x, int y, int g, int t, F f) const
    {
        const int dirs[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
        // A pair counts only if both of its ends lie inside; nothing is clamped here. With g = 20
        // and t = 3 the offsets run -20, -17, ... 19, fourteen per axis, so the grid is not
        // symmetric around the pixel.
        for (const auto& d : dirs)
            for (int ky = -g; ky <= g; ky += t) {
                const int ya = y + ky, yb = ya + d[1];
                if (ya < 0 || ya >= h || yb < 0 || yb >= h)
                    continue;
                for (int kx = -g; kx <= g; kx += t) {
                    const int xa = x + kx, xb = xa + d[0];
                    if (xa < 0 || xa >= w || xb < 0 || xb >= w)
                        continue;
                    f(xa, ya, xb, yb);
                }
            }
    }
    // Mean over the sparse grid of |difference|^gamma / 65535^gamma.
    double SparseGrid(bool rgb, int x, int y, int g, int t) const
    {
        const double gamma = rgb ? 1.25 : 1.5;
        double sum = 0.0;
        int n = 0;
        ForSparseGrid(x, y, g, t, [&](int xa, int ya, int xb, int yb) {
            if (rgb) {
                for (int c = 0; c < 3; ++c)
                    sum += std::pow(std::abs(Px(xa, ya, c) - Px(xb, yb, c)) / 65535.0, gamma);
                n += 3;
            } else {
                sum += std::pow(std::abs(Lum(xa, ya) - Lum(xb, yb)) / 65535.0, gamma);
                n += 1;
            }
        });
        // A 1 x 1 image has no pair at all; the divisor 1 turns that into a measure of 0.
        return sum / std::max(1, n);
    }
};

TEST(FocusStackMembers, WorkedValuesOfTheSingleScaleMembers)
{
    const int w = 31, h = 23;
    std::vector<unsigned short> img = Noise(w, h, 9090);
    // neighbour and window members: R = 5; sparse grid: g = 20, t = 3
    struct Case { const char* name; MP_KernelDriverFn* fn; float p0, p3, thetaFactor; bool psfTheta; };
    const Case cases[] = {
        {"mce", MP_calcPixelHDRfocusstackmce, 0.1f, 0.3f, 0.5f * 0.14f, false},
        {"mse", MP_calcPixelHDRfocusstackmse, 0.1f, 0.3f, 0.5f * 0.27f, false},
        {"rgb", MP_calcPixelHDRfocusstackrgb, 0.1f, 0.3f, 0.5f * 0.72f, false},
        {"var", MP_calcPixelHDRfocusstackvar, 0.1f, 0.3f, 0.5f * 0.40f, false},
        {"lin", MP_calcPixelHDRfocusstacklin, 0.1f, 0.3f, 0.13f, false},
        {"lum", MP_calcPixelHDRfocusstacklum, 0.1f, 0.3f, 0.29f, false},
        {"psflum", MP_calcPixelHDRfocusstackpsflum, 0.4f, 0.3f, 0.13f, true},
        {"psfrgb", MP_calcPixelHDRfocusstackpsfrgb, 0.4f, 0.3f, 0.13f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = MakeParams(c.p0, 1.0f, 0.55f, c.p3);
        // The reference visits every pixel of the window, which is comparable only at a loop step
        // of 1.
        ASSERT_EQ(p->loopstep, 1);
        const std::string name = c.name;
        std::vector<unsigned short> out = RunMember(c.fn, img, w, h, p.get());
        const Worked ref{w, h, img, *p};
        const double omega = std::pow(2.0 * 0.55, 3.0);
        // With p3 = 0.3 the mce row gives 0.5 * 0.14 * 0.3 = 0.021, while the two sparse-grid rows
        // raise p3 to the power 1.8 first: 0.13 * 0.1145, about 0.015.
        const double theta = c.psfTheta ? c.thetaFactor * std::pow(double(c.p3), 1.8) : c.thetaFactor * c.p3;
        const int R0 = int(c.p0 * 50.0f), R = R0;   // loop step 1 + R0 / 17 = 1
        const int g = std::max(1, R0), t = std::max(1, int(std::pow(double(g), 0.4)));
        int unsaturated = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double m = 0.0;
                if (name == "lin") {
                    const int L = ref.Lum(x, y);
                    // Signed differences are averaged and the absolute value comes last, so they
                    // can cancel: a centre of 100 in a window of 90, 100 and 110 gives 0 here, but
                    // 20 / 3 in the lum branch, which takes absolute values first.
                    m = std::fabs(ref.WindowMean(x, y, R, [&](int qx, int qy) { return double(L - ref.Lum(qx, qy)); })) /
                        65535.0;
                } else if (name == "lum") {
                    const int L = ref.Lum(x, y);
                    m = ref.WindowMean(x, y, R, [&](int qx, int qy) { return std::fabs(double(L - ref.Lum(qx, qy))); }) /
                        65535.0;
                } else if (name == "psflum" || name == "psfrgb") {
                    m = ref.SparseGrid(name == "psfrgb", x, y, g, t);
                } else {
                    m = ref.WindowMean(x, y, R, [&](int qx, int qy) { return ref.Neighbour(c.name, qx, qy); });
                }
                const double v = std::clamp(m * omega - theta, 0.0, 1.0);
                unsaturated += v > 0.01 && v < 0.99;
                ASSERT_NEAR(out[size_t(y) * w + x], int(v * 65534.0 + 1.0), 2) << x << "," << y;
            }
        EXPECT_GT(unsaturated, w * h / 2);   // the values are not all clamped
    }
}

// The sparse-grid members in single precision, point after point as the
// measure is defined: four directions, grid rows, grid columns, channels,
// each table value added to one float sum. The engine must give these bits.
std::vector<unsigned short> SparseGridInOrder(bool rgb, const std::vector<unsigned short>& img, int w, int h,
                                              const MP_Params& p)
{
    const float gamma = rgb ? 1.25f : 1.5f;
    // One entry for each possible difference from 0 to 65535. It is filled with MP_Pow in float,
    // not std::pow in double, since a single differing last bit would carry into the sum.
    std::vector<float> table(65536);
    for (int i = 0; i < 65536; ++i)
        table[size_t(i)] = MP_Pow(float(i) * (1.0f / 65535.0f), gamma);
    const int g = std::max(1, int(p.p[0][0] * 50.0f)), t = std::max(1, int(MP_Pow(float(g), 0.4f)));
    const float w2 = 2.0f * p.p[2][0], omega = w2 * w2 * w2, theta = 0.13f * MP_Pow(p.p[3][0], 1.8f);
    // Channels (rgb) or the luminance, one plane each.
    const Worked ref{w, h, img, p};
    const int planes = rgb ? 3 : 1;
    // The planes lie one behind the other: sample c of pixel (x, y) is at (c * h + y) * w + x, and
    // q below points to the start of plane c.
    std::vector<int> v(size_t(w) * h * planes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < planes; ++c)
                v[(size_t(c) * h + y) * w + x] = rgb ? ref.Px(x, y, c) : ref.Lum(x, y);
    const int* at = v.data();
    std::vector<unsigned short> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0.0f;
            int n = 0;
            ref.ForSparseGrid(x, y, g, t, [&](int xa, int ya, int xb, int yb) {
                for (int c = 0; c < planes; ++c) {
                    const int* q = at + size_t(c) * h * w;
                    // A float sum depends on the order of its terms, so the visiting order of
                    // ForSparseGrid is part of the expected result; regrouping these loops can
                    // change the last bits.
                    sum += table[size_t(std::abs(q[ya * w + xa] - q[yb * w + xb]))];
                }
                n += planes;
            });
            // Divide, scale, then subtract, all in float: the same terms in another order may
            // round to another code.
            out[size_t(y) * w + x] = MP_EncodeFusionWeight(sum / float(std::max(1, n)) * omega - theta);
        }
    return out;
}

} // namespace

// Wide images (two tiles of columns, whole grids side by side and clipped
// grids at the edges), a dense grid (g = 5), a sparse one (g = 20, t = 3) and
// one too wide for the tiled form (g = 150).
TEST(FocusStackMembers, SparseGridMembersGiveTheBitsOfTheDefinitionInSinglePrecision)
{
    struct Case { int w, h; float p0; };
    // The step follows from g^0.4: 5 gives 1.90 and t = 1, 20 gives 3.31 and t = 3, 150 gives 7.42
    // and t = 7. In the last case the grid reaches far past the 70 x 24 image, so most of its
    // points are dropped.
    const Case cases[] = {{300, 45, 0.1f}, {290, 70, 0.4f}, {70, 24, 3.0f}};
    for (const Case& c : cases)
        for (bool rgb : {true, false}) {
            SCOPED_TRACE(std::string(rgb ? "psfrgb" : "psflum") + " p0 " + std::to_string(c.p0));
            std::vector<unsigned short> img = Noise(c.w, c.h, 4242);
            auto p = MakeParams(c.p0, 1.0f, 0.55f, 0.1f);
            const std::vector<unsigned short> out =
                RunMember(rgb ? MP_calcPixelHDRfocusstackpsfrgb : MP_calcPixelHDRfocusstackpsflum, img, c.w, c.h,
                          p.get());
            const std::vector<unsigned short> want = SparseGridInOrder(rgb, img, c.w, c.h, *p);
            int differ = 0;
            size_t first = 0;
            // Runs from the end so that first holds the lowest differing index when the loop is
            // done. Testing before the decrement lets the unsigned counter reach index 0 and still
            // stop.
            for (size_t i = out.size(); i-- > 0;)
                if (out[i] != want[i]) {
                    ++differ;
                    first = i;
                }
            EXPECT_EQ(differ, 0) << "first at " << first % size_t(c.w) << "," << first / size_t(c.w);
        }
}

namespace {

// A pyramid member is the mean of its single-scale member at scales 1, 1/2
// and 1/4: the smaller levels measured on the resampled image with the same
// radius and stretched back bilinearly, the three maps added and divided by 3.
TEST(FocusStackMembers, PyramidIsTheMeanOfThreeLevels)
{
    const int w = 44, h = 36;
    std::vector<unsigned short> img = Noise(w, h, 5151);
    struct Case { const char* name; MP_KernelDriverFn* pyramid; MP_KernelDriverFn* single; };
    const Case cases[] = {
        {"pyramidmce", MP_calcPixelHDRfocusstackpyramidmce, MP_calcPixelHDRfocusstackmce},
        {"pyramidmse", MP_calcPixelHDRfocusstackpyramidmse, MP_calcPixelHDRfocusstackmse},
        {"pyramidvar", MP_calcPixelHDRfocusstackpyramidvar, MP_calcPixelHDRfocusstackvar},
        {"pyramidrgb", MP_calcPixelHDRfocusstackpyramidrgb, MP_calcPixelHDRfocusstackrgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = MakeParams(0.06f, 1.0f, 0.55f, 0.2f);   // scale 1, R = 3
        std::vector<unsigned short> out = RunMember(c.pyramid, img, w, h, p.get());
        // Three maps can add up to 3 * 65535 = 196605, which needs more than 16 bits.
        std::vector<uint32_t> sum(size_t(w) * h, 0);
        // The sizes are 44 x 36, 22 x 18 and 11 x 9. The same p keeps R = 3 on each level, so the
        // radius spans 3, 6 and 12 pixels of the original image.
        for (int level = 0; level < 3; ++level) {
            const int lw = w >> level, lh = h >> level;
            std::vector<unsigned short> small(size_t(lw) * lh * 3);
            if (level == 0)
                small = img;
            else
                MP_MT_ResampleRegion(float(lw), float(lh), float(lw), float(w), float(h), 0.0f, 0.0f, float(w),
                                     float(h), img.data(), small.data());
            std::vector<unsigned short> map = RunMember(c.single, small, lw, lh, p.get());
            std::vector<unsigned short> full(size_t(w) * h);
            // The first level bypasses resampling both ways, so its share of the sum is exactly
            // the single-scale member's output.
            if (level == 0)
                full = map;
            else
                MP_MT_ResampleRegionBilinear(float(w), float(h), float(w), float(lw), float(lh), 0.0f, 0.0f,
                                             float(lw), float(lh), map.data(), full.data());
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += full[i];
        }
        int differ = 0;
        // Weights are stored with an offset of 1, and the mean keeps it: three zero-weight pixels
        // give (1 + 1 + 1) / 3 = 1. One code of difference is allowed for rounding.
        for (size_t i = 0; i < sum.size(); ++i)
            differ += std::abs(int(out[i]) - int(sum[i] / 3)) > 1;
        EXPECT_EQ(differ, 0);
        // the coarse levels matter: the plain single-scale map differs
        std::vector<unsigned short> single = RunMember(c.single, img, w, h, p.get());
        EXPECT_NE(single, out);
    }
}

} // namespace
