#include "engine/operators/enhance/mp_enhance_local.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace enhance_local_test {

namespace {

using Image = std::vector<unsigned short>;

// Rows of each operator; -1 where it has none. Sliders at the catalogue's defaults.
struct SEnhanceLocalOp
{
    const char* name;
    int maskRow;
    int blendRow;
    int geometryRow;
    std::vector<float> sliders;
};
const SEnhanceLocalOp kErode{"MP_calcPixelErode", 2, 3, 4, {0.1f, 0.75f}};
const SEnhanceLocalOp kDilate{"MP_calcPixelDilate", 2, 3, 4, {0.1f, 0.75f}};
const SEnhanceLocalOp kDoppler{"MP_calcPixelDoppler", 2, 3, 4, {0.223f, 0.3f}};
const SEnhanceLocalOp kArtifacts{"MP_calcPixelRemoveArtifacts", -1, 3, 4, {0.3f, 0.3f, 0.0f}};
const SEnhanceLocalOp kDither{"MP_calcPixelDitherFS", -1, 1, 2, {0.5f}};
const SEnhanceLocalOp* const kEnhanceLocalAll[] = {&kErode, &kDilate, &kDoppler, &kArtifacts, &kDither};

void SetCurve(MP_Params* p, int row, float y0, float y1)
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = y0 + (y1 - y0) * 0.2f * float(i);
    }
}

// Defaults: mask curve 1, full opacity, no shapes. With equalWeights the
// luminance weights are 0.25 each, so the 14-bit plane and the float
// luminance agree exactly: (R + G + B) / 4 without remainder.
std::unique_ptr<MP_Params> EnhanceLocalParams(const SEnhanceLocalOp& op, bool equalWeights = false)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = equalWeights ? 0.25f : 0.299f;
    p->lumg = equalWeights ? 0.25f : 0.587f;
    p->lumb = equalWeights ? 0.25f : 0.114f;
    for (size_t r = 0; r < op.sliders.size(); ++r)
        p->p[r][0] = op.sliders[r];
    if (op.maskRow >= 0)
        SetCurve(p.get(), op.maskRow, 1.0f, 1.0f);
    p->p[op.blendRow][0] = 0.0f;
    p->p[op.blendRow][1] = 100.0f;
    return p;
}

// Through the dispatcher on a copy of params into a fresh destination of 7s.
Image EnhanceLocalRunOp(const SEnhanceLocalOp& op, int w, int h, const Image& src, const MP_Params& params, int expect = 0,
            int progressStep = -1)
{
    Image in = src;
    Image out(src.size(), 7);
    MP_Params p = params;
    EXPECT_EQ(MP_ExecuteKernelCPU(op.name, w, h, in.data(), out.data(), 6, 6, &p, progressStep, 0.0f, 1.0f), expect)
        << op.name;
    EXPECT_EQ(in, src) << op.name;
    return out;
}

Image EnhanceLocalRunInPlace(const SEnhanceLocalOp& op, int w, int h, const Image& src, const MP_Params& params)
{
    Image img = src;
    MP_Params p = params;
    EXPECT_EQ(MP_ExecuteKernelCPU(op.name, w, h, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 0.0f), 0);
    return img;
}

Image Grey(int w, int h, unsigned short v)
{
    return fusiontest::Flat(w, h, v, v, v);
}

// Greys of one row, left to right.
Image Row(std::initializer_list<int> values)
{
    Image img;
    for (int v : values)
        img.insert(img.end(), 3, static_cast<unsigned short>(v));
    return img;
}

void SetPixel(Image& img, int w, int x, int y, unsigned short r, unsigned short g, unsigned short b)
{
    unsigned short* px = &img[(size_t(y) * size_t(w) + size_t(x)) * 3];
    px[0] = r;
    px[1] = g;
    px[2] = b;
}

unsigned short EnhanceLocalAt(const Image& img, int w, int x, int y, int c = 0)
{
    return img[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)];
}

std::vector<std::pair<int, float>> g_enhanceLocalReports;
std::mutex g_reportMutex;
void EnhanceLocalRecordProgress(int step, float fraction)
{
    std::lock_guard<std::mutex> lock(g_reportMutex);
    if (step == 5)
        g_enhanceLocalReports.emplace_back(step, fraction);
}

// Stored value of dither level k of D levels.
unsigned short Level(int k, float levels)
{
    return static_cast<unsigned short>(static_cast<int>(float(k) * (1.0f / levels) * 65535.0f));
}

class EnhanceLocal : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void SetUp() override { MP_InitThreadCount(8); }
    void TearDown() override
    {
        MP_SetProgressHook(nullptr);
        MP_SetAllocFailAt(0);
        MP_UI_SetCalcAbort(0);
        MP_UI_SetPanoramaMode(0);
        MP_InitThreadCount(8);
    }
};

}  // namespace

// ---- All five --------------------------------------------------------------------------------

TEST_F(EnhanceLocal, ThreadCountsAndInPlaceGiveTheSameBytes)
{
    // 150 rows: one short pass at 8 threads, nine at one. Two buffers must
    // give what one image gives (artefact reduction and the dither read the
    // source, not the stale destination).
    const int w = 41, h = 150;
    const Image src = fusiontest::Noise(w, h, 21);
    const std::vector<float> strong[] = {{0.25f, 0.9f}, {0.25f, 0.9f}, {0.5f, 0.6f}, {0.6f, 0.4f, 0.3f}, {0.8f}};
    for (size_t o = 0; o < std::size(kEnhanceLocalAll); ++o) {
        const SEnhanceLocalOp& op = *kEnhanceLocalAll[o];
        for (int variant = 0; variant < 4; ++variant) {
            auto p = EnhanceLocalParams(op);
            for (size_t r = 0; r < strong[o].size(); ++r)
                p->p[r][0] = strong[o][r];
            if (op.maskRow >= 0)
                SetCurve(p.get(), op.maskRow, 0.3f, 1.0f);
            if (variant == 1) {
                p->p[op.blendRow][0] = 3.0f;
                p->p[op.blendRow][1] = 70.0f;
            }
            if (variant == 2) {
                const float centre[8] = {1, 0.3f, 0.3f, 1, 0.5f, 1, 0.5f, 0.5f};
                std::memcpy(&p->p[op.geometryRow][0], centre, sizeof centre);
            }
            MP_UI_SetPanoramaMode(variant == 3 ? 1 : 0);
            MP_InitThreadCount(1);
            const Image one = EnhanceLocalRunOp(op, w, h, src, *p);
            EXPECT_NE(one, src) << op.name << " variant " << variant;
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(EnhanceLocalRunOp(op, w, h, src, *p), one) << op.name << " threads " << threads << " variant " << variant;
            }
            EXPECT_EQ(EnhanceLocalRunInPlace(op, w, h, src, *p), one) << op.name << " variant " << variant;
        }
    }
}

TEST_F(EnhanceLocal, FailedMemoryAbortAndBadCallsLeaveTheDestination)
{
    const int w = 20, h = 12;
    const Image src = fusiontest::Noise(w, h, 6);
    const Image untouched(src.size(), 7);
    for (const SEnhanceLocalOp* op : kEnhanceLocalAll) {
        auto p = EnhanceLocalParams(*op);
        MP_SetAllocFailAt(1);
        EXPECT_EQ(EnhanceLocalRunOp(*op, w, h, src, *p, -1), untouched) << op->name;
        MP_SetAllocFailAt(0);
        EXPECT_NE(EnhanceLocalRunOp(*op, w, h, src, *p), untouched) << op->name;
        MP_UI_SetCalcAbort(1);
        EXPECT_EQ(EnhanceLocalRunOp(*op, w, h, src, *p, MP_CALCABORTED), untouched) << op->name;
        MP_UI_SetCalcAbort(0);
        EXPECT_EQ(EnhanceLocalRunOp(*op, 0, h, src, *p, MP_BADSIZE), untouched) << op->name;
    }
}

TEST_F(EnhanceLocal, GeometryOpacityZeroKeepsThePixel)
{
    const int w = 40, h = 30;
    const Image src = fusiontest::Noise(w, h, 5);
    for (const SEnhanceLocalOp* op : kEnhanceLocalAll) {
        auto p = EnhanceLocalParams(*op);
        p->p[0][0] = 0.9f;
        const float centre[8] = {1, 0.3f, 0.3f, 1, 0.5f, 1, 0.5f, 0.5f};
        std::memcpy(&p->p[op->geometryRow][0], centre, sizeof centre);
        const Image out = EnhanceLocalRunOp(*op, w, h, src, *p);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(EnhanceLocalAt(out, w, 0, 0, c), EnhanceLocalAt(src, w, 0, 0, c), 1) << op->name;
            EXPECT_NEAR(EnhanceLocalAt(out, w, w - 1, h - 1, c), EnhanceLocalAt(src, w, w - 1, h - 1, c), 1) << op->name;
        }
        EXPECT_GT(std::abs(int(EnhanceLocalAt(out, w, w / 2, h / 2)) - int(EnhanceLocalAt(src, w, w / 2, h / 2))), 1) << op->name;
    }
}

// ---- Erosion and dilation --------------------------------------------------------------------

TEST_F(EnhanceLocal, MorphologyStepsFollowTheRadius)
{
    // One row: the dark (erosion) or bright (dilation) end spreads one pixel
    // per full step; the last step moves its pixel by its strength. A pixel
    // without a darker (brighter) neighbour keeps its value exactly.
    struct Case
    {
        const SEnhanceLocalOp* op;
        float radius;
        float mask;
        std::vector<int> want;
    };
    const Image dark = Row({10000, 40000, 40000, 40000, 40000});
    const Image bright = Row({50000, 20000, 20000, 20000, 20000});
    const Case cases[] = {
        {&kErode, 0.0f, 1.0f, {10000, 40000, 40000, 40000, 40000}},
        {&kErode, 0.05f, 1.0f, {10000, 25000, 40000, 40000, 40000}},
        {&kErode, 0.1f, 1.0f, {10000, 10000, 40000, 40000, 40000}},
        {&kErode, 0.2f, 1.0f, {10000, 10000, 10000, 40000, 40000}},
        {&kErode, 0.25f, 1.0f, {10000, 10000, 10000, 25000, 40000}},
        {&kErode, 0.25f, 0.0f, {10000, 40000, 40000, 40000, 40000}},
        {&kDilate, 0.1f, 1.0f, {50000, 50000, 20000, 20000, 20000}},
        {&kDilate, 0.25f, 1.0f, {50000, 50000, 50000, 35000, 20000}},
    };
    for (const Case& c : cases) {
        auto p = EnhanceLocalParams(*c.op, true);
        p->p[0][0] = c.radius;
        SetCurve(p.get(), 2, c.mask, c.mask);
        const Image& src = c.op == &kErode ? dark : bright;
        const Image out = EnhanceLocalRunOp(*c.op, 5, 1, src, *p);
        for (int x = 0; x < 5; ++x)
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(EnhanceLocalAt(out, 5, x, 0, ch), c.want[size_t(x)], 1)
                    << c.op->name << " radius " << c.radius << " mask " << c.mask << " x " << x;
        if (c.radius == 0.0f || c.mask == 0.0f) {
            EXPECT_EQ(out, src) << c.op->name;
        }
    }
}

TEST_F(EnhanceLocal, MorphologyWindowWeightsFollowSchaerfe)
{
    // Centre 40000 with a darker direct neighbour (10000, above) and a darker
    // diagonal one (20000, top left): one step gives their mean weighted
    // exp(-k) : exp(-2k), k = 0.5 at Schaerfe 0 and 1.48 at 1.
    Image img = Grey(3, 3, 40000);
    SetPixel(img, 3, 1, 0, 10000, 10000, 10000);
    SetPixel(img, 3, 0, 0, 20000, 20000, 20000);
    for (float s : {0.0f, 0.5f, 1.0f}) {
        auto p = EnhanceLocalParams(kErode, true);
        p->p[1][0] = s;
        const double k = (s * 0.98 * 2 + 1) * 0.5;
        const double direct = std::exp(-k), diagonal = std::exp(-2 * k);
        const double want = (10000 * direct + 20000 * diagonal) / (direct + diagonal);
        EXPECT_NEAR(EnhanceLocalAt(EnhanceLocalRunOp(kErode, 3, 3, img, *p), 3, 1, 1), want, 1.0) << "Schaerfe " << s;
    }
}

TEST_F(EnhanceLocal, MorphologyPanoramaWrapsColumnsOnly)
{
    // A darker (erosion) or brighter (dilation) pixel in the last column and
    // one in the last row of a 40000 grey.
    const int w = 4, h = 3;
    for (const SEnhanceLocalOp* op : {&kErode, &kDilate}) {
        const unsigned short spot = op == &kErode ? 10000 : 60000;
        Image img = Grey(w, h, 40000);
        SetPixel(img, w, w - 1, 1, spot, spot, spot);
        SetPixel(img, w, 2, h - 1, spot, spot, spot);
        auto p = EnhanceLocalParams(*op, true);
        const Image cut = EnhanceLocalRunOp(*op, w, h, img, *p);
        MP_UI_SetPanoramaMode(1);
        const Image wrapped = EnhanceLocalRunOp(*op, w, h, img, *p);
        MP_UI_SetPanoramaMode(0);
        EXPECT_EQ(EnhanceLocalAt(cut, w, 0, 1), 40000) << op->name;
        EXPECT_NEAR(EnhanceLocalAt(wrapped, w, 0, 1), spot, 1) << op->name;
        EXPECT_NEAR(EnhanceLocalAt(cut, w, w - 2, 1), spot, 1) << op->name;
        EXPECT_EQ(EnhanceLocalAt(wrapped, w, 1, 0), 40000) << op->name;  // row 0 never sees row 2
    }
}

TEST_F(EnhanceLocal, MorphologyProgressStaysInRange)
{
    // n + 1 steps report (i + 1) / (n + 1); radius 0 reports once at 1.
    MP_SetProgressHook(EnhanceLocalRecordProgress);
    const Image src = fusiontest::Noise(8, 8, 3);
    for (float radius : {0.0f, 0.05f, 0.25f}) {
        auto p = EnhanceLocalParams(kErode);
        p->p[0][0] = radius;
        g_enhanceLocalReports.clear();
        EnhanceLocalRunOp(kErode, 8, 8, src, *p, 0, 5);
        const int n = int(radius * 10.0f);
        ASSERT_EQ(g_enhanceLocalReports.size(), size_t(n + 1)) << radius;
        for (int i = 0; i <= n; ++i)
            EXPECT_FLOAT_EQ(g_enhanceLocalReports[size_t(i)].second, float(i + 1) / float(n + 1)) << radius;
    }
}

// ---- Double image ------------------------------------------------------------------------------

TEST_F(EnhanceLocal, DopplerFlatImageStaysFlat)
{
    const int w = 23, h = 17;
    const Image flat = fusiontest::Flat(w, h, 40000, 21000, 9000);
    for (float q : {0.0f, 0.223f, 1.0f}) {
        auto p = EnhanceLocalParams(kDoppler);
        p->p[0][0] = q;
        const Image out = EnhanceLocalRunOp(kDoppler, w, h, flat, *p);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], flat[i], 1) << "Qualitaet " << q << " at " << i;
    }
}

TEST_F(EnhanceLocal, DopplerKernelMixFollowsSchaerfe)
{
    // Black centre with two neighbours of one plane value (30000): grey 40000
    // above (distance 1) and a colour at the top left (distance sqrt 2). All
    // other pixels are black like the centre and weigh nothing. Schaerfe 0
    // weighs both alike; Schaerfe 1 (sigma = r = 1) weighs exp(-1) : exp(-2).
    Image img = Grey(3, 3, 0);
    SetPixel(img, 3, 1, 0, 40000, 40000, 40000);
    SetPixel(img, 3, 0, 0, 50000, 40000, 30000);
    for (float s : {0.0f, 1.0f}) {
        auto p = EnhanceLocalParams(kDoppler, true);
        p->p[0][0] = 0.0f;  // r = 1
        p->p[1][0] = s;
        const double a = s, near = (1 - a) + a * std::exp(-1.0), far = (1 - a) + a * std::exp(-2.0);
        const Image out = EnhanceLocalRunOp(kDoppler, 3, 3, img, *p);
        const double want[3] = {(40000 * near + 50000 * far) / (near + far), 40000,
                                (40000 * near + 30000 * far) / (near + far)};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(EnhanceLocalAt(out, 3, 1, 1, c), want[c], 1.0) << "Schaerfe " << s << " channel " << c;
    }
}

TEST_F(EnhanceLocal, DopplerReportsEveryFourthPassFromRadiusFive)
{
    // One thread, 160 rows: ten short passes; progress after passes 0 and 8
    // up to r = 4 (Qualitaet 0.443), after 0, 4 and 8 from r = 5 (0.444).
    MP_SetProgressHook(EnhanceLocalRecordProgress);
    MP_InitThreadCount(1);
    const int w = 4, h = 160;
    ASSERT_EQ(MP_ShortPassCount(h, 1), 10);
    const Image src = fusiontest::Noise(w, h, 4);
    for (float q : {0.443f, 0.444f}) {
        auto p = EnhanceLocalParams(kDoppler);
        p->p[0][0] = q;
        g_enhanceLocalReports.clear();
        EnhanceLocalRunOp(kDoppler, w, h, src, *p, 0, 5);
        std::vector<float> fractions;
        for (const auto& r : g_enhanceLocalReports)
            fractions.push_back(r.second);
        const std::vector<float> want = q < 0.4435f ? std::vector<float>{0.1f, 0.9f} : std::vector<float>{0.1f, 0.5f, 0.9f};
        ASSERT_EQ(fractions.size(), want.size()) << q;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_FLOAT_EQ(fractions[i], want[i]) << q;
    }
}

TEST_F(EnhanceLocal, DopplerPanoramaNarrowerThanTheWindowWrapsTrulyModulo)
{
    // A 3-wide panorama under a 21-wide window reads every column seven
    // times; seven copies side by side (21 wide) give the same window at
    // every pixel, so each copy of the result equals the narrow result.
    const int w = 3, h = 12, copies = 7;
    const Image narrow = fusiontest::Noise(w, h, 17);
    Image wide(size_t(w) * copies * h * 3);
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < copies; ++k)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    wide[(size_t(y) * w * copies + size_t(k) * w + x) * 3 + c] = EnhanceLocalAt(narrow, w, x, y, c);
    auto p = EnhanceLocalParams(kDoppler);
    p->p[0][0] = 1.0f;  // r = 10
    MP_UI_SetPanoramaMode(1);
    const Image small = EnhanceLocalRunOp(kDoppler, w, h, narrow, *p);
    const Image big = EnhanceLocalRunOp(kDoppler, w * copies, h, wide, *p);
    EXPECT_NE(small, narrow);
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < copies; ++k)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(EnhanceLocalAt(big, w * copies, k * w + x, y), EnhanceLocalAt(small, w, x, y)) << x << "," << y << " copy " << k;
}

// ---- Artefact reduction ------------------------------------------------------------------------

TEST_F(EnhanceLocal, ArtifactLevelsFollowTheDitherSlider)
{
    EXPECT_FLOAT_EQ(MP_RemoveArtifactsLevels(0.0f), 65535.0f);
    EXPECT_NEAR(MP_RemoveArtifactsLevels(0.01f), 315.0f, 1.0f);
    EXPECT_FLOAT_EQ(MP_RemoveArtifactsLevels(1.0f), 14.0f);
    EXPECT_FLOAT_EQ(MP_DitherFSLevels(0.0f), 65535.0f);
    EXPECT_NEAR(MP_DitherFSLevels(0.5f), 77.0f, 1.0f);
    EXPECT_FLOAT_EQ(MP_DitherFSLevels(1.0f), 32.0f);
}

TEST_F(EnhanceLocal, ArtifactScalesStopAtStreuungAndWidth)
{
    // Korrektur 1 (gamma 1), Dither 0 (nothing diffused). The pixel's grey
    // difference to its samples decides: q >= 1 / 2.25 keeps the pixel, less
    // mixes in the profile-weighted mean of the scales.
    const double d2 = std::pow(3 * 65535 * 5.085832e-06, 2);
    auto mix = [&](double V, double q, const std::vector<double>& means, int n) {
        double T = 0, W = 0;
        for (size_t k = 0; k < means.size(); ++k) {
            const double wk = 1 - double(k) / (2 * n + 1);
            T += means[k] * wk;
            W += wk;
        }
        const double A = std::min(1.0, 1.5 * std::sqrt(q));
        return T / W * (1 - A) + A * V;
    };
    // 9 x 9 checkerboard, white at the centre. Streuung 0 (n = 1): scales 0
    // and 1, 4 black of 10 samples. Streuung 0.2 (n = 2) adds radius 3: 28
    // black of 59, q above 1 / 2.25, the pixel kept.
    Image checker(9 * 9 * 3);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            SetPixel(checker, 9, x, y, (x + y) % 2 ? 0 : 65535, (x + y) % 2 ? 0 : 65535, (x + y) % 2 ? 0 : 65535);
    // Two columns, black and white: radius 3 is not below the width, so
    // Streuung 0.2 stops after radius 1 (clamped columns 0, 0, 1).
    Image stripes(2 * 9 * 3);
    for (int y = 0; y < 9; ++y)
        SetPixel(stripes, 2, 1, y, 65535, 65535, 65535);
    struct Case
    {
        const Image* img;
        int w;
        int x;
        float streuung;
        double want;
    };
    const Case cases[] = {
        {&checker, 9, 4, 0.0f, mix(65535, 4 * d2 / 10, {65535, 65535 * 5.0 / 9}, 1)},
        {&checker, 9, 4, 0.2f, 65535},
        {&stripes, 2, 0, 0.2f, mix(0, 3 * d2 / 10, {0, 65535 / 3.0}, 2)},
    };
    for (const Case& c : cases) {
        auto p = EnhanceLocalParams(kArtifacts);
        p->p[0][0] = 1.0f;
        p->p[1][0] = c.streuung;
        p->p[2][0] = 0.0f;
        const Image out = EnhanceLocalRunOp(kArtifacts, c.w, 9, *c.img, *p);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(EnhanceLocalAt(out, c.w, c.x, 4, ch), c.want, 2.0) << "width " << c.w << " Streuung " << c.streuung;
    }
}

TEST_F(EnhanceLocal, ArtifactDitherSpreadsFullErrorOverFlatRegions)
{
    // A flat grey is flat everywhere (flatness 65535): at Dither 1 (14
    // levels) the diffusion mixes levels 6 and 7 whose mean stays near the
    // grey; without diffusion every pixel would fall to level 6. Dither 0
    // diffuses nothing and keeps the grey.
    const int w = 64, h = 32, grey = 30000;
    const Image flat = Grey(w, h, grey);
    auto p = EnhanceLocalParams(kArtifacts);
    p->p[2][0] = 1.0f;
    const Image out = EnhanceLocalRunOp(kArtifacts, w, h, flat, *p);
    std::set<int> values(out.begin(), out.end());
    EXPECT_EQ(values, (std::set<int>{Level(6, 14.0f), Level(7, 14.0f)}));
    double mean = 0;
    for (unsigned short v : out)
        mean += v;
    mean /= double(out.size());
    EXPECT_NEAR(mean, grey, 600.0);
    p->p[2][0] = 0.0f;
    for (unsigned short v : EnhanceLocalRunOp(kArtifacts, w, h, flat, *p))
        ASSERT_NEAR(v, grey, 1);
}

// ---- Floyd-Steinberg dither --------------------------------------------------------------------

TEST_F(EnhanceLocal, DitherIntensityMapsToLevels)
{
    const int w = 50, h = 40;
    const Image src = fusiontest::Noise(w, h, 31);
    auto p = EnhanceLocalParams(kDither);
    p->p[0][0] = 0.0f;
    const Image same = EnhanceLocalRunOp(kDither, w, h, src, *p);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(same[i], src[i], 1) << i;
    p->p[0][0] = 1.0f;
    const Image out = EnhanceLocalRunOp(kDither, w, h, src, *p);
    std::set<int> grid;
    for (int k = 0; k <= 32; ++k)
        grid.insert(Level(k, 32.0f));
    std::set<int> seen(out.begin(), out.end());
    for (int v : seen)
        EXPECT_TRUE(grid.count(v)) << v;
    EXPECT_GT(seen.size(), 20u);
}

TEST_F(EnhanceLocal, DitherErrorReachesOnlyItsFourNeighbours)
{
    // At 32 levels the sender 40000 (level 19) passes an error of 8 / 512;
    // a probe of 40958, two below level 20, lands on level 20 from any share
    // it receives (at most 1119, never a second level). All other pixels are
    // black: they neither pass nor receive anything.
    const int P = 40000, B = 40958;
    struct Case
    {
        const char* what;
        int w, h, sx, sy, px, py, probe, level;
    };
    const Case cases[] = {
        {"right", 3, 2, 0, 0, 1, 0, B, 20},
        {"lower left", 3, 2, 1, 0, 0, 1, B, 20},
        {"down", 3, 2, 0, 0, 0, 1, B, 20},
        {"lower right", 3, 2, 0, 0, 1, 1, B, 20},
        {"nothing right of the last column", 3, 2, 2, 0, 0, 1, B, 19},
        {"down from the last column", 3, 2, 2, 0, 2, 1, B, 20},
        {"nothing lower left of the first column", 3, 2, 0, 0, 2, 0, B, 19},
        {"right in the last row", 3, 1, 0, 0, 1, 0, B, 20},
        // 42150 + 823 (the 5/16 share) stays on level 20; the right and
        // lower-right shares on top would reach level 21.
        {"one pixel wide: down only", 1, 3, 0, 0, 0, 1, 42150, 20},
    };
    auto p = EnhanceLocalParams(kDither);
    p->p[0][0] = 1.0f;
    for (const Case& c : cases) {
        Image img = Grey(c.w, c.h, 0);
        SetPixel(img, c.w, c.sx, c.sy, P, P, P);
        SetPixel(img, c.w, c.px, c.py, c.probe, c.probe, c.probe);
        const Image out = EnhanceLocalRunOp(kDither, c.w, c.h, img, *p);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const bool sender = x == c.sx && y == c.sy, probe = x == c.px && y == c.py;
                const int want = sender ? Level(19, 32.0f) : (probe ? Level(c.level, 32.0f) : 0);
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_EQ(EnhanceLocalAt(out, c.w, x, y, ch), want) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(EnhanceLocal, DitherOpacityAboveNinetyNineNineCountsAsFull)
{
    const int w = 30, h = 20;
    const Image src = fusiontest::Noise(w, h, 41);
    auto p = EnhanceLocalParams(kDither);
    const Image full = EnhanceLocalRunOp(kDither, w, h, src, *p);
    p->p[1][1] = 99.95f;
    EXPECT_EQ(EnhanceLocalRunOp(kDither, w, h, src, *p), full);
    p->p[1][1] = 99.9f;
    EXPECT_NE(EnhanceLocalRunOp(kDither, w, h, src, *p), full);
}

}  // namespace enhance_local_test
