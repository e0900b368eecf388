#include "engine/operators/tonemapping/mp_tm_members.h"

#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace tm_local_test {

namespace {

using Image = std::vector<unsigned short>;
using fusiontest::Noise;
using fusiontest::Flat;

struct Member
{
    const char* name;
    MP_KernelDriverFn* fn;
};

const Member kMembers[] = {
    {"MP_calcPixelTMmeandiff", MP_calcPixelTMmeandiff},
    {"MP_calcPixelTMmeanlog", MP_calcPixelTMmeanlog},
    {"MP_calcPixelTMmeanlin", MP_calcPixelTMmeanlin},
    {"MP_calcPixelTMmeanexp", MP_calcPixelTMmeanexp},
    {"MP_calcPixelTMfattal", MP_calcPixelTMfattal},
    {"MP_calcPixelTMintense", MP_calcPixelTMintense},
    {"MP_calcPixelTMgradlum", MP_calcPixelTMgradlum},
    {"MP_calcPixelTMconstgradlum", MP_calcPixelTMconstgradlum},
    {"MP_calcPixelTMsigmoid", MP_calcPixelTMsigmoid},
    {"MP_calcPixelTMlummeangrad", MP_calcPixelTMlummeangrad},
};

const Member& ByName(const std::string& n)
{
    for (const Member& m : kMembers)
        if (n == m.name + 12)
            return m;
    std::abort();
}

// A record as the pipeline fills it for a local tone-mapping operator: luminance
// .299/.587/.114, full size, flat gradation at 1, full layer opacity, no edge
// protection, rows prepared for the radius before the step rounding.
MP_Params TMParams(float p0, float p1 = 1.0f, float p2 = 0.0f, float multiplier = 17.5f)
{
    MP_Params p;
    std::memset(&p, 0, sizeof p);
    p.loopstep = 1;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.kernel_exponent = 2.0f;
    p.cpu_loopstep_mulitplier = multiplier;
    p.p[0][0] = p0;
    p.p[1][0] = p1;
    p.p[2][0] = p2;
    for (int i = 0; i < 6; ++i) {
        p.p[5][2 * i] = 0.2f * float(i);
        p.p[5][2 * i + 1] = 1.0f;
    }
    p.p[6][1] = 100.0f;
    p.tmedgeprotectexp = 1.0f;
    const int a = int(p0 * 500.0f);
    MP_calcKernelWidths(a < 1 ? 1 : a, &p);
    return p;
}

// Runs a member on a copy of the record (drivers prepare the shape row in place).
int RunTo(const Member& m, int w, int h, const Image& src, Image& dst, const MP_Params& proto)
{
    auto p = std::make_unique<MP_Params>(proto);
    return m.fn(w, h, const_cast<unsigned short*>(src.data()), dst.data(), 6, 6, p.get());
}

Image TmLocalRunOp(const Member& m, int w, int h, const Image& src, const MP_Params& proto)
{
    Image dst(src.size(), 0x5A5A);
    EXPECT_EQ(RunTo(m, w, h, src, dst, proto), MP_SUCCESS) << m.name;
    return dst;
}

// Columns [from, to) of every row.
Image Columns(const Image& img, int w, int h, int from, int to)
{
    Image out;
    for (int y = 0; y < h; ++y)
        out.insert(out.end(), img.begin() + (size_t(y) * w + from) * 3, img.begin() + (size_t(y) * w + to) * 3);
    return out;
}

// The image with the given source columns, in order (for padded copies).
Image Rearranged(const Image& img, int w, int h, const std::vector<int>& cols)
{
    Image out;
    for (int y = 0; y < h; ++y)
        for (int c : cols)
            out.insert(out.end(), img.begin() + (size_t(y) * w + c) * 3, img.begin() + (size_t(y) * w + c + 1) * 3);
    return out;
}

class TMLocalTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void TearDown() override
    {
        MP_UI_SetCalcAbort(0);
        MP_UI_SetPanoramaMode(0);
        MP_InitThreadCount(8);
    }
};

}  // namespace

// A uniform grey of 16384 gives each member's value at every pixel, for the
// 3x3 worker (r = 1) and the kernel worker (r = 20, step 2); black stays black.
TEST_F(TMLocalTest, UniformGreyAndBlack)
{
    struct Case { const char* op; int value; };
    const Case cases[] = {{"TMmeandiff", 31140}, {"TMfattal", 31653},    {"TMgradlum", 31389},
                          {"TMconstgradlum", 31440}, {"TMlummeangrad", 31381}, {"TMsigmoid", 27817}};
    const int w = 48, h = 44;
    const Image grey = Flat(w, h, 16384, 16384, 16384);
    const Image black = Flat(w, h, 0, 0, 0);
    for (float p0 : {0.002f, 0.04f}) {
        const MP_Params p = TMParams(p0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.op) + " p0 " + std::to_string(p0));
            const Image out = TmLocalRunOp(ByName(c.op), w, h, grey, p);
            for (unsigned short v : out)
                ASSERT_NEAR(int(v), c.value, 2);
        }
        for (const Member& m : kMembers)
            EXPECT_EQ(TmLocalRunOp(m, w, h, black, p), black) << m.name;
    }
}

// The tone stages at the points where they have a fallback.
TEST_F(TMLocalTest, ToneStageFallbacks)
{
    STMLocalJob& job = g_TMLocalJob;
    job.strength = 0.6f;
    STMStats st{};
    const float cb[3] = {0.2f, 0.3f, 0.4f};
    float ce[3];
    TMLocal::TMFattal::Stage(job, cb, 0.0f, 0, st, ce);  // lumsum 0: q = 1 - s
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(ce[c], cb[c] * (1.0f - 0.6f));
    TMLocal::TMMeanExp::Stage(job, cb, 0.0f, 0, st, ce);  // black neighbourhood: q = 1
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(ce[c], cb[c]);
    st.lumsum = 0.5f;
    TMLocal::TMFattal::Stage(job, cb, 0.5f, 32767, st, ce);
    EXPECT_FLOAT_EQ(ce[0], cb[0] * (0.4f + 0.6f * std::pow(0.5f / 0.6f, 0.05f) * 0.6f / 0.5f));
}

// Table indices are limited instead of wrapping: an edge-protection index past
// 65535 reads the last entry, not the first.
TEST_F(TMLocalTest, TableIndicesAreClamped)
{
    EXPECT_EQ(MP_TMTableIndex(1.0005f * 1.001f), 65535);
    EXPECT_EQ(MP_TMTableIndex(-0.5f), 0);
    EXPECT_EQ(MP_TMTableIndex(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(MP_TMTableIndex(0.5f), 32767);
    std::vector<float> q(65536);
    for (int i = 0; i < 65536; ++i)
        q[i] = 1.0f - float(i) / 65535.0f;
    const float b[3] = {0.2f, 0.2f, 0.2f}, c1[3] = {0.8f, 0.8f, 0.8f};
    float out[3];
    MP_calcTMedgeprotect(out, b, c1, 0.9995f, 1.001f, q.data());
    EXPECT_FLOAT_EQ(out[0], 0.2f);  // Q[65535] = 0: no effect at the strongest edge
}

// Pixels of luminance 0 and 65535 keep the tone-compressed colour: every
// member, strength and radius gives the same there, and luminance 0 the source.
TEST_F(TMLocalTest, ExtremeLuminanceKeepsCompressedColour)
{
    const int w = 16, h = 12;
    Image img = Noise(w, h, 7);
    for (int i = 0; i < w * h; i += 3) {
        const bool white = (i / 3) % 2;
        img[3 * i] = white ? 65535 : 0;
        img[3 * i + 1] = white ? 1000 : 30000;
        img[3 * i + 2] = 20000;
    }
    Image first;
    for (float p1 : {0.0f, 1.0f})
        for (float p0 : {0.002f, 0.02f})
            for (const Member& m : kMembers) {
                MP_Params p = TMParams(p0, p1, 0.3f);
                p.lumr = 1.0f;
                p.lumg = p.lumb = 0.0f;
                const Image out = TmLocalRunOp(m, w, h, img, p);
                Image extremes;
                for (int i = 0; i < w * h; i += 3) {
                    extremes.insert(extremes.end(), out.begin() + 3 * i, out.begin() + 3 * i + 3);
                    if (img[3 * i] == 0) {
                        for (int c = 0; c < 3; ++c)
                            EXPECT_NEAR(out[3 * i + c], img[3 * i + c], 1) << m.name;
                    }
                }
                if (first.empty())
                    first = extremes;
                EXPECT_EQ(extremes, first) << m.name << " p0 " << p0 << " p1 " << p1;
            }
}

// A gradation curve at 0 gives the source back (within the fraction
// conversion); the two detail sliders of Fattal change no bit.
TEST_F(TMLocalTest, GradationZeroAndDetailSliders)
{
    const int w = 20, h = 14;
    const Image img = Noise(w, h, 3);
    MP_Params zero = TMParams(0.02f, 0.7f, 0.4f);
    for (int i = 0; i < 6; ++i)
        zero.p[5][2 * i + 1] = 0.0f;
    for (const Member& m : kMembers) {
        const Image out = TmLocalRunOp(m, w, h, img, zero);
        for (size_t i = 0; i < img.size(); ++i)
            ASSERT_NEAR(out[i], img[i], 1) << m.name;
    }
    MP_Params p = TMParams(0.02f, 0.65f, 0.25f);
    const Image plain = TmLocalRunOp(ByName("TMfattal"), w, h, img, p);
    p.p[3][0] = 0.9f;
    p.p[4][0] = 0.7f;
    EXPECT_EQ(TmLocalRunOp(ByName("TMfattal"), w, h, img, p), plain);
}

// Radius 0 and a radius below the step both run as radius 1; a loopstep of 0
// with a small radius is step 1.
TEST_F(TMLocalTest, RadiusAndStepLimits)
{
    const int w = 17, h = 13;
    const Image img = Noise(w, h, 5);
    for (const char* op : {"TMfattal", "TMmeandiff", "TMsigmoid"}) {
        SCOPED_TRACE(op);
        const Image r1 = TmLocalRunOp(ByName(op), w, h, img, TMParams(0.002f));
        EXPECT_EQ(TmLocalRunOp(ByName(op), w, h, img, TMParams(0.0f)), r1);
        EXPECT_EQ(TmLocalRunOp(ByName(op), w, h, img, TMParams(0.02f, 1.0f, 0.0f, 1.0f)), r1);  // r 10, step 11
        MP_Params noStep = TMParams(0.01f);
        noStep.loopstep = 0;
        EXPECT_EQ(TmLocalRunOp(ByName(op), w, h, img, noStep), TmLocalRunOp(ByName(op), w, h, img, TMParams(0.01f)));
    }
}

// The 3x3 worker repeats edge columns (or wraps them in panorama mode): its
// edge columns equal the inner columns of a copy padded that way, also for
// images one and two pixels wide.
TEST_F(TMLocalTest, ThreeByThreeBorders)
{
    const int h = 9;
    for (int panorama : {0, 1})
        for (int w : {1, 2, 7}) {
            SCOPED_TRACE("width " + std::to_string(w) + " panorama " + std::to_string(panorama));
            const Image img = Noise(w, h, 11 + w);
            std::vector<int> cols{panorama ? w - 1 : 0};
            for (int x = 0; x < w; ++x)
                cols.push_back(x);
            cols.push_back(panorama ? 0 : w - 1);
            const Image padded = Rearranged(img, w, h, cols);
            for (const Member& m : kMembers) {
                MP_UI_SetPanoramaMode(panorama);
                const Image out = TmLocalRunOp(m, w, h, img, TMParams(0.002f));
                MP_UI_SetPanoramaMode(0);
                const Image ref = TmLocalRunOp(m, w + 2, h, padded, TMParams(0.002f));
                EXPECT_EQ(out, Columns(ref, w + 2, h, 1, w + 1)) << m.name;
            }
        }
}

// Panorama mode wraps columns only: the result equals the middle tile of the
// image repeated side by side, also when the image is narrower than the kernel.
TEST_F(TMLocalTest, PanoramaWrapsColumns)
{
    const int h = 15, tiles = 9;
    for (int w : {2, 5, 23}) {
        SCOPED_TRACE("width " + std::to_string(w));
        const Image img = Noise(w, h, 21 + w);
        std::vector<int> cols;
        for (int t = 0; t < tiles; ++t)
            for (int x = 0; x < w; ++x)
                cols.push_back(x);
        const Image tiled = Rearranged(img, w, h, cols);
        const MP_Params p = TMParams(0.012f, 0.8f, 0.3f, 1000.0f);  // r 6, step 1
        for (const char* op : {"TMfattal", "TMmeandiff", "TMmeanlin"}) {
            MP_UI_SetPanoramaMode(1);
            const Image out = TmLocalRunOp(ByName(op), w, h, img, p);
            MP_UI_SetPanoramaMode(0);
            const Image ref = TmLocalRunOp(ByName(op), w * tiles, h, tiled, p);
            EXPECT_EQ(out, Columns(ref, w * tiles, h, w * (tiles / 2), w * (tiles / 2 + 1))) << op;
        }
    }
}

// Rows wider than the radius (r = 99 after the step rounding, lx[500] = 101)
// take their weights from the current call, whatever the table held before.
TEST_F(TMLocalTest, ColumnsBeyondTheRadius)
{
    const int w = 230, h = 8;
    const Image img = Noise(w, h, 4);
    const MP_Params p = TMParams(0.202f, 1.0f, 0.2f, 40.0f);  // a 101, step 3, r 99
    ASSERT_EQ(p.lx[500], 101);
    for (const char* op : {"TMfattal", "TMmeanexp"}) {
        std::fill(std::begin(g_afSpatialWeightTable), std::end(g_afSpatialWeightTable), 0.0f);
        const Image fresh = TmLocalRunOp(ByName(op), w, h, img, p);
        std::fill(std::begin(g_afSpatialWeightTable), std::end(g_afSpatialWeightTable),
                  std::numeric_limits<float>::quiet_NaN());
        const Image afterNaN = TmLocalRunOp(ByName(op), w, h, img, p);
        EXPECT_EQ(afterNaN, fresh) << op;
        EXPECT_FALSE(std::isnan(MP_SpatialWeightRow(0)[101]));
        EXPECT_FALSE(std::isnan(MP_SpatialWeightRow(0)[-101]));
    }
}

// Worker choice: a layer opacity below 100 % at r = 1 runs the masked worker
// with kernel sampling (cut at the border instead of repeating it); shapes keep
// the source where their opacity is 0.
TEST_F(TMLocalTest, MaskedWorker)
{
    const int w = 24, h = 20;
    const Image img = Noise(w, h, 9);
    const Member& fattal = ByName("TMfattal");
    const Image unmasked = TmLocalRunOp(fattal, w, h, img, TMParams(0.002f));
    MP_Params almost = TMParams(0.002f);
    almost.p[6][1] = 99.999f;
    const Image masked = TmLocalRunOp(fattal, w, h, img, almost);
    int borderDiffs = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * w + x) * 3 + c;
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                    borderDiffs += masked[i] != unmasked[i];
                else
                    ASSERT_NEAR(masked[i], unmasked[i], 1);
            }
    EXPECT_GT(borderDiffs, 0);

    MP_Params shaped = TMParams(0.01f, 1.0f, 0.3f);
    const float shape[8] = {1.0f, 0.15f, 0.15f, 0.5f, 0.5f, 1.0f, 0.25f, 0.25f};
    std::memcpy(shaped.p[7], shape, sizeof shape);
    for (const Member& m : {ByName("TMfattal"), ByName("TMgradlum")}) {
        const Image out = TmLocalRunOp(m, w, h, img, shaped);
        const Image full = TmLocalRunOp(m, w, h, img, TMParams(0.01f, 1.0f, 0.3f));
        const size_t centre = (size_t(h / 4) * w + w / 4) * 3;
        EXPECT_EQ(out[centre], full[centre]) << m.name;
        EXPECT_NE(out[centre], img[centre]) << m.name;
        for (int y = h / 2 + 2; y < h; ++y)
            for (int x = w / 2 + 2; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (size_t(y) * w + x) * 3 + c;
                    ASSERT_NEAR(out[i], img[i], 1) << m.name;
                }
    }
}

// One buffer as source and destination gives what two buffers give; so do 1,
// 3 and 8 threads.
TEST_F(TMLocalTest, InPlaceAndThreadCounts)
{
    const int w = 41, h = 37;
    const Image img = Noise(w, h, 13);
    for (float p0 : {0.002f, 0.016f})
        for (const Member& m : kMembers) {
            const MP_Params p = TMParams(p0, 0.6f, 0.5f, 4.0f);
            MP_InitThreadCount(8);
            const Image two = TmLocalRunOp(m, w, h, img, p);
            Image one = img;
            ASSERT_EQ(RunTo(m, w, h, one, one, p), MP_SUCCESS);
            EXPECT_EQ(one, two) << m.name;
            for (int threads : {1, 3}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(TmLocalRunOp(m, w, h, img, p), two) << m.name << " threads " << threads;
            }
            MP_InitThreadCount(8);
        }
}

// Through the dispatcher an image taller than 64 x threads rows runs in
// several passes with monotone progress ending at offset + scale.
TEST_F(TMLocalTest, ProgressOverPasses)
{
    MP_InitThreadCount(2);
    const int w = 16, h = 300;
    Image img = Noise(w, h, 2);
    auto p = std::make_unique<MP_Params>(TMParams(0.01f));
    fusiontest::ProgressCapture capture;
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelTMfattal", w, h, img.data(), img.data(), 6, 6, p.get(), 4, 0.25f,
                                  0.5f),
              MP_SUCCESS);
    const auto& reports = fusiontest::ProgressCapture::Reports();
    ASSERT_GE(reports.size(), 2u);
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].first, 4);
        if (i > 0) {
            EXPECT_GE(reports[i].second, reports[i - 1].second);
        }
    }
    EXPECT_FLOAT_EQ(reports.back().second, 0.75f);
}

// Failures leave the destination alone: memory that cannot be had (-1) and an
// aborted calculation (no half-finished copy).
TEST_F(TMLocalTest, FailuresLeaveDestinationUntouched)
{
    Image img = Noise(8, 8, 1);
    const Image before = img;
    for (const Member& m : kMembers) {
        auto p = std::make_unique<MP_Params>(TMParams(0.01f));
        EXPECT_EQ(m.fn(1 << 20, 1 << 20, img.data(), img.data(), 6, 6, p.get()), MP_OUTOFMEMORY) << m.name;
        EXPECT_EQ(img, before);
    }
    MP_UI_SetCalcAbort(1);
    for (const Member& m : kMembers) {
        Image dst(before.size(), 7);
        auto p = std::make_unique<MP_Params>(TMParams(0.01f));
        EXPECT_EQ(m.fn(8, 8, img.data(), dst.data(), 6, 6, p.get()), MP_CALCABORTED) << m.name;
        EXPECT_EQ(dst, Image(before.size(), 7)) << m.name;
    }
}

// Two members run from two threads at once give their sequential results.
TEST_F(TMLocalTest, TwoThreadsGiveSequentialResults)
{
    const int w = 64, h = 48;
    const Image img = Noise(w, h, 17);
    const MP_Params pa = TMParams(0.016f, 0.7f, 0.2f, 4.0f);
    const MP_Params pb = TMParams(0.03f, 0.4f, 0.6f, 4.0f);
    const Member& a = ByName("TMfattal");
    const Member& b = ByName("TMsigmoid");
    const Image ra = TmLocalRunOp(a, w, h, img, pa);
    const Image rb = TmLocalRunOp(b, w, h, img, pb);
    for (int round = 0; round < 5; ++round) {
        Image oa(img.size()), ob(img.size());
        int rca = -1, rcb = -1;
        std::thread ta([&] { rca = RunTo(a, w, h, img, oa, pa); });
        std::thread tb([&] { rcb = RunTo(b, w, h, img, ob, pb); });
        ta.join();
        tb.join();
        EXPECT_EQ(rca, MP_SUCCESS);
        EXPECT_EQ(rcb, MP_SUCCESS);
        EXPECT_EQ(oa, ra);
        EXPECT_EQ(ob, rb);
    }
}

}  // namespace tm_local_test
