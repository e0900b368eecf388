#include "engine/operators/enhance/mp_soft.h"

#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace soft_test {

namespace {

using optest::At;
using optest::Grey;
using optest::Image;
using optest::SetCurve;
using optest::SetPixel;

constexpr int kSoftKeepMethod = 48;  // layer method that keeps the effect

// Rows of each operator; -1 where it has none. Sliders hold their catalogue
// defaults.
struct SSoftOp
{
    const char* name;
    int maskRow;
    int blendRow;
    int geometryRow;
    std::vector<float> sliders;  // rows 0..n-1
};
const SSoftOp kSoftContrast{"MP_calcPixelSoftContrast", 2, 3, 4, {0.75f, 0.375f}};
const SSoftOp kDetail{"MP_calcPixelSoftDetail", 2, 3, 4, {0.40f, 0.75f}};
const SSoftOp kClarity{"MP_calcPixelSoftAstroDetail", -1, 2, 3, {0.5f, 0.3f}};
const SSoftOp kSoftContour{"MP_calcPixelSoftContour", 2, 3, 4, {0.498f, 0.25f}};
const SSoftOp kGlow{"MP_calcPixelSoftRGBContrast", 2, 3, 4, {0.5f, 0.5f}};
const SSoftOp kEdge{"MP_calcPixelSoftBorderlight", 6, 7, 8, {0.75f, 0.05f, 0.25f, 0.25f, 0.25f, 0.25f}};
const SSoftOp kNeon{"MP_calcPixelNeonLight", -1, 4, 5, {0.5f, 0.5f, 0.1f}};
const SSoftOp* const kSoftAll[] = {&kSoftContrast, &kDetail, &kClarity, &kSoftContour, &kGlow, &kEdge, &kNeon};

std::unique_ptr<MP_Params> SoftParams(const SSoftOp& op)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    for (size_t r = 0; r < op.sliders.size(); ++r)
        p->p[r][0] = op.sliders[r];
    if (op.maskRow >= 0)
        SetCurve(p.get(), op.maskRow, 1.0f, 1.0f);
    p->p[op.blendRow][1] = 100.0f;
    if (&op == &kNeon) {
        p->p[3][2] = 1.0f;
        p->p[3][3] = 0.2f;
        p->p[3][4] = 0.2f;
    }
    return p;
}

// Through the dispatcher; neon glow directly, since its name also reaches
// "MP_calcPixelNeonLights" there (a prefix of it), which adds neon-light
// textures when they are in their slots.
int Call(const SSoftOp& op, int w, int h, unsigned short* src, unsigned short* dst, MP_Params* p)
{
    if (&op == &kNeon)
        return MP_calcPixelNeonLight(w, h, src, dst, 6, 6, p);
    return MP_ExecuteKernelCPU(op.name, w, h, src, dst, 6, 6, p, -1, 0.0f, 0.0f);
}

Image SoftRunOp(const SSoftOp& op, int w, int h, const Image& src, const MP_Params& params, int expect = 0)
{
    Image in = src;
    Image out(src.size(), 7);
    MP_Params p = params;
    EXPECT_EQ(Call(op, w, h, in.data(), out.data(), &p), expect) << op.name;
    EXPECT_EQ(in, src) << op.name;
    return out;
}

Image SoftRunInPlace(const SSoftOp& op, int w, int h, const Image& src, const MP_Params& params)
{
    Image img = src;
    MP_Params p = params;
    EXPECT_EQ(Call(op, w, h, img.data(), img.data(), &p), 0) << op.name;
    return img;
}

int SoftMaxDiff(const Image& a, const Image& b)
{
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

// The overlay gain in double precision.
double Gain(double Y, double B, double c)
{
    const double O = Y < 0.5 ? 2 * Y * B : 1 - 2 * (1 - Y) * (1 - B);
    return std::max(0.0, (1 - c) + c * O / (Y + 0.001));
}

class Soft : public optest::OperatorTest
{
};

}  // namespace

// ---- Shared behaviour ------------------------------------------------------------------------

TEST_F(Soft, ThreadCountsInPlaceAndTwoImagesGiveTheSameBytes)
{
    // RunOp fills the destination with 7 first: an operator that read the
    // destination instead of the source would not match the in-place run.
    const int w = 71, h = 140;
    const Image src = fusiontest::Noise(w, h, 21);
    for (const SSoftOp* op : kSoftAll) {
        for (int variant = 0; variant < 3; ++variant) {
            auto p = SoftParams(*op);
            if (op->maskRow >= 0)
                SetCurve(p.get(), op->maskRow, 0.3f, 1.0f);
            if (variant == 1) {
                p->p[op->blendRow][0] = 3.0f;
                p->p[op->blendRow][1] = 70.0f;
            }
            if (variant == 2) {
                const float shape[8] = {1, 0.3f, 0.3f, 1, 0.5f, 1, 0.5f, 0.5f};
                std::memcpy(&p->p[op->geometryRow][0], shape, sizeof shape);
            }
            MP_InitThreadCount(1);
            const Image one = SoftRunOp(*op, w, h, src, *p);
            EXPECT_GT(SoftMaxDiff(one, src), 100) << op->name << " variant " << variant;
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(SoftRunOp(*op, w, h, src, *p), one) << op->name << " threads " << threads;
            }
            EXPECT_EQ(SoftRunInPlace(*op, w, h, src, *p), one) << op->name << " variant " << variant;
        }
    }
}

TEST_F(Soft, BlendingWorkerAtFullEffectMatchesThePlainWorker)
{
    const int w = 37, h = 29;
    const Image src = fusiontest::Noise(w, h, 22);
    for (const SSoftOp* op : kSoftAll) {
        auto p = SoftParams(*op);
        const Image plain = SoftRunOp(*op, w, h, src, *p);
        p->p[op->blendRow][0] = float(kSoftKeepMethod);
        EXPECT_LE(SoftMaxDiff(SoftRunOp(*op, w, h, src, *p), plain), 1) << op->name;
    }
}

TEST_F(Soft, NeutralSettingsKeepTheImage)
{
    const int w = 45, h = 33;
    const Image src = fusiontest::Noise(w, h, 23);
    struct Case
    {
        const SSoftOp* op;
        int row;
        float value;
    };
    // Neon: Staerke 0 and Abdunkeln 0 (e = 1).
    const Case cases[] = {{&kSoftContrast, 1, 0.5f}, {&kDetail, 1, 0.5f}, {&kClarity, 0, 0.0f},
                          {&kSoftContour, 1, 0.5f},  {&kGlow, 1, 0.0f},   {&kNeon, 0, 0.0f}};
    for (const Case& c : cases) {
        auto p = SoftParams(*c.op);
        p->p[c.row][0] = c.value;
        if (c.op == &kNeon)
            p->p[2][0] = 0.0f;
        EXPECT_LE(SoftMaxDiff(SoftRunOp(*c.op, w, h, src, *p), src), 1) << c.op->name;
        p->p[c.op == &kNeon ? 2 : c.row][0] = c.value + 0.2f;
        EXPECT_GT(SoftMaxDiff(SoftRunOp(*c.op, w, h, src, *p), src), 100) << c.op->name;
    }
}

TEST_F(Soft, FailedAllocationAbortAndBadSizesLeaveTheDestination)
{
    const int w = 20, h = 10;
    const Image src = fusiontest::Noise(w, h, 24);
    const Image untouched(src.size(), 7);
    for (const SSoftOp* op : kSoftAll) {
        auto p = SoftParams(*op);
        MP_SetAllocFailAt(1);
        EXPECT_EQ(SoftRunOp(*op, w, h, src, *p, -1), untouched) << op->name;
        MP_SetAllocFailAt(0);
        MP_UI_SetCalcAbort(1);
        EXPECT_EQ(SoftRunOp(*op, w, h, src, *p), untouched) << op->name;
        MP_UI_SetCalcAbort(0);
        EXPECT_EQ(SoftRunOp(*op, 0, h, src, *p, MP_BADSIZE), untouched) << op->name;
        EXPECT_NE(SoftRunOp(*op, w, h, src, *p), untouched) << op->name;
    }
}

TEST_F(Soft, PanoramaWrapsTheBlurExceptForEdgeLight)
{
    // A bright band at the right edge reaches column 0 only around the wrap.
    const int w = 140, h = 20;
    Image img = Grey(w, h, 20000);
    for (int y = 0; y < h; ++y)
        for (int x = w - 4; x < w; ++x)
            SetPixel(img, w, x, y, 60000, 30000, 50000);
    for (const SSoftOp* op : kSoftAll) {
        auto p = SoftParams(*op);
        p->p[0][0] = op == &kClarity ? 0.5f : 1.0f;
        if (op == &kClarity)
            p->p[1][0] = 1.0f;
        const Image cut = SoftRunOp(*op, w, h, img, *p);
        MP_UI_SetPanoramaMode(1);
        const Image wrapped = SoftRunOp(*op, w, h, img, *p);
        MP_UI_SetPanoramaMode(0);
        if (op == &kEdge)
            EXPECT_EQ(wrapped, cut) << op->name;
        else
            EXPECT_NE(At(wrapped, w, 0, h / 2), At(cut, w, 0, h / 2)) << op->name;
    }
}

// ---- Soft contrast and soft detail ------------------------------------------------------------

TEST_F(Soft, SoftContrastWithoutSmoothingIsAToneCurveOfLuminance)
{
    // Glaettung 0: no blur, B is the pixel's own (or inverted) luminance.
    const int w = 2, h = 1;
    Image img = Grey(w, h, 16384);
    SetPixel(img, w, 1, 0, 49151, 49151, 49151);
    struct Case
    {
        float v;
        double gainDark, gainBright;  // at L 0.25 and 0.75
    };
    const Case cases[] = {{0.625f, 0.50, 1.17}, {0.375f, 1.49, 0.83}};
    for (const Case& c : cases) {
        auto p = SoftParams(kSoftContrast);
        p->p[0][0] = 0.0f;
        p->p[1][0] = c.v;
        const Image out = SoftRunOp(kSoftContrast, w, h, img, *p);
        EXPECT_NEAR(At(out, w, 0, 0) / 16384.0, c.gainDark, 0.01) << c.v;
        EXPECT_NEAR(At(out, w, 1, 0) / 49151.0, c.gainBright, 0.01) << c.v;
    }
}

TEST_F(Soft, SoftContrastOnAUniformQuarterGrey)
{
    // The box mean truncates (65536 / n and the sum >> 8), so a blurred
    // uniform plane ends slightly low; at 690 x 4 the radius is 128 (n = 129),
    // where both truncations lose less than 0.02 %.
    const int w = 690, h = 4;
    const Image img = Grey(w, h, 16384);
    auto p = SoftParams(kSoftContrast);
    p->p[1][0] = 1.0f;  // s = 4: gain below 0, black
    EXPECT_EQ(SoftRunOp(kSoftContrast, w, h, img, *p), Grey(w, h, 0));
    p->p[1][0] = 0.0f;  // s = -4: inverted plane, gain about 2.98
    const Image out = SoftRunOp(kSoftContrast, w, h, img, *p);
    for (unsigned short v : out)
        ASSERT_NEAR(v / 16384.0, 2.98, 0.01);
}

TEST_F(Soft, SoftDetailFollowsTheRootOfLuminanceOverItsSurroundings)
{
    // A bright spot on a dark field, blurred wide: the spot sees the dark
    // mean, so s = -1 (Details 0) darkens it and s = 1 brightens it.
    const int w = 41, h = 41;
    Image img = Grey(w, h, 8000);
    SetPixel(img, w, 20, 20, 32000, 32000, 32000);
    auto p = SoftParams(kDetail);
    p->p[0][0] = 1.0f;
    p->p[1][0] = 0.0f;
    const Image darker = SoftRunOp(kDetail, w, h, img, *p);
    p->p[1][0] = 1.0f;
    const Image brighter = SoftRunOp(kDetail, w, h, img, *p);
    // R = 10: two passes of an 11-wide box leave 1/121 of the spot at its centre.
    const double L = 32000 / 65535.0, B = (8000 + 24000 / 121.0) / 65535.0;
    const double root = std::sqrt(L / (B + 0.001));
    EXPECT_NEAR(At(darker, w, 20, 20), std::max(0.0, (2 - root) * 32000), 0.03 * 32000);
    EXPECT_NEAR(At(brighter, w, 20, 20), std::min(65535.0, root * 32000), 0.03 * 32000);
    EXPECT_LT(At(darker, w, 20, 20), 2000);
    EXPECT_GT(At(brighter, w, 20, 20), 60000);
}

TEST_F(Soft, CallerBufferVariantsMatchTheDriversInPlace)
{
    const int w = 53, h = 31;
    const Image src = fusiontest::Noise(w, h, 25);
    std::vector<short> plane(size_t(w) * h), temp(size_t(w) * h);
    Image weights(src.size());
    for (int flags : {0, 0x100}) {
        MP_UI_SetLuminancePerPixelFlags(flags);
        for (const SSoftOp* op : {&kSoftContrast, &kDetail}) {
            auto p = SoftParams(*op);
            SetCurve(p.get(), 2, 0.2f, 1.0f);
            const Image driver = SoftRunInPlace(*op, w, h, src, *p);
            Image img = src;
            MP_Params q = *p;
            const int rc = op == &kSoftContrast
                               ? MP_SoftContrastWithBuffers(w, h, nullptr, img.data(), 6, 6, &q, plane.data(),
                                                            weights.data(), temp.data())
                               : MP_SoftDetailInPlace(w, h, img.data(), img.data(), 6, 6, &q,
                                                      reinterpret_cast<unsigned short*>(plane.data()),
                                                      weights.data(),
                                                      reinterpret_cast<unsigned short*>(temp.data()));
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(img, driver) << op->name << " flags " << flags;
        }
    }
}

TEST_F(Soft, PerPixelLuminanceWeightsChangeTheResultAndAFailedWeightImageFallsBack)
{
    const int w = 40, h = 30;
    const Image src = fusiontest::Noise(w, h, 26);
    for (const SSoftOp* op : {&kSoftContrast, &kDetail, &kClarity}) {
        auto p = SoftParams(*op);
        const Image fixed = SoftRunOp(*op, w, h, src, *p);
        MP_UI_SetLuminancePerPixelFlags(0x100);
        EXPECT_NE(SoftRunOp(*op, w, h, src, *p), fixed) << op->name;
        MP_SetAllocFailAt(2);  // the scratch block works, the weight image does not
        EXPECT_EQ(SoftRunOp(*op, w, h, src, *p), fixed) << op->name;
        MP_SetAllocFailAt(0);
        MP_UI_SetLuminancePerPixelFlags(0);
    }
}

namespace {

std::vector<float> g_softReports;
void SoftRecordProgress(int, float fraction)
{
    g_softReports.push_back(fraction);
}

}  // namespace

TEST_F(Soft, CallerBufferVariantsRefuseMissingBuffers)
{
    const int w = 24, h = 16;
    const Image src = fusiontest::Noise(w, h, 27);
    std::vector<short> plane(size_t(w) * h), temp(size_t(w) * h);
    Image weights(src.size());
    short* const P = plane.data();
    short* const T = temp.data();
    unsigned short* const W = weights.data();
    struct Case
    {
        bool detail;
        short* plane;
        unsigned short* weights;
        short* temp;
        int panorama;
        int result;
        size_t reports;  // each 0.25 + 0.5: soft contrast after its one pass, soft detail at its end
    };
    const Case cases[] = {
        {false, nullptr, W, T, 0, -1, 0}, {false, P, nullptr, T, 0, -1, 0},
        {false, P, W, nullptr, 0, -1, 0},  // the blur refuses: no worker runs
        {false, P, W, nullptr, 1, 0, 1},   // the wrap-around blur has its own
        {true, nullptr, W, T, 0, -1, 1},   {true, P, nullptr, T, 0, -1, 1},
        {true, P, W, nullptr, 0, -1, 1},   {true, P, W, T, 0, 0, 1},
    };
    MP_SetProgressHook(SoftRecordProgress);
    g_iKernelProgressStep = 5;
    g_fKernelProgressOffset = 0.25f;
    g_fKernelProgressScale = 0.5f;
    for (const Case& c : cases) {
        auto p = SoftParams(c.detail ? kDetail : kSoftContrast);
        Image img = src;
        g_softReports.clear();
        MP_UI_SetPanoramaMode(c.panorama);
        const int rc = c.detail ? MP_SoftDetailWithBuffers(w, h, nullptr, img.data(), 6, 6, p.get(), c.plane,
                                                           c.weights, c.temp)
                                : MP_SoftContrastWithBuffers(w, h, nullptr, img.data(), 6, 6, p.get(), c.plane,
                                                             c.weights, c.temp);
        MP_UI_SetPanoramaMode(0);
        EXPECT_EQ(rc, c.result) << c.detail << " " << (c.plane != nullptr) << (c.weights != nullptr)
                                << (c.temp != nullptr);
        EXPECT_EQ(img == src, c.result != 0);
        EXPECT_EQ(g_softReports.size(), c.reports);
        for (float f : g_softReports)
            EXPECT_EQ(f, 0.75f);
    }
}

// ---- Clarity -----------------------------------------------------------------------------------

TEST_F(Soft, ClarityOnAFlatQuarterGrey)
{
    // Radius 70 (n = 71) at 690 x 4: the blurred plane keeps its value.
    const int w = 690, h = 4;
    const Image out = SoftRunOp(kClarity, w, h, Grey(w, h, 16384), *SoftParams(kClarity));
    for (unsigned short v : out)
        ASSERT_NEAR(v / 16384.0, 0.885, 0.005);
}

TEST_F(Soft, ClarityBlursEvenWithoutSmoothing)
{
    // Glaettung 0: R = 2 (int)(0.015 M), two passes of R / 2. A dark left
    // half against a bright right half: columns within R of the step see it.
    struct Case
    {
        int w;
        int reach;  // R; 0 below M = 67
    };
    for (const Case& c : {Case{200, 6}, Case{60, 0}}) {
        const int h = 4;
        Image step = Grey(c.w, h, 12000), flat = Grey(c.w, h, 12000);
        for (int y = 0; y < h; ++y)
            for (int x = c.w / 2; x < c.w; ++x)
                SetPixel(step, c.w, x, y, 50000, 50000, 50000);
        auto p = SoftParams(kClarity);
        p->p[1][0] = 0.0f;
        const Image a = SoftRunOp(kClarity, c.w, h, step, *p);
        const Image b = SoftRunOp(kClarity, c.w, h, flat, *p);
        const int edge = c.w / 2 - 1;  // last dark column
        if (c.reach > 0) {
            EXPECT_NE(At(a, c.w, edge - (c.reach - 1), 1), At(b, c.w, edge - (c.reach - 1), 1)) << c.w;
            EXPECT_EQ(At(a, c.w, edge - c.reach, 1), At(b, c.w, edge - c.reach, 1)) << c.w;
        } else {
            EXPECT_EQ(At(a, c.w, edge, 1), At(b, c.w, edge, 1)) << c.w;
        }
    }
}

// ---- Soft contour, intense glow, edge light -----------------------------------------------------

TEST_F(Soft, SoftContourCountsOnlyAWholeMeanGreyStep)
{
    // The centre of a 7 x 7 grey image against its 48 neighbours; M = 7 keeps
    // the plane unblurred. Staerke 1 (s = 3): a brighter centre reads B = 1
    // (white), a darker one B about 0 (black), an even one B = 0.5.
    const int w = 7, h = 7, c = 30000;
    struct Case
    {
        int sum;  // summed grey difference of the centre
        int plane;
    };
    const Case cases[] = {{47, 16384}, {48, 32767}, {-47, 16384}, {-48, 1}};
    for (const Case& k : cases) {
        const int base = k.sum > 0 ? c - 1 : c + 1;
        Image img = Grey(w, h, base);
        SetPixel(img, w, 3, 3, c, c, c);
        if (std::abs(k.sum) == 47)
            SetPixel(img, w, 0, 0, c, c, c);  // one neighbour without difference
        auto p = SoftParams(kSoftContour);
        p->p[0][0] = 0.0f;
        p->p[1][0] = 1.0f;
        const Image out = SoftRunOp(kSoftContour, w, h, img, *p);
        const double Y = c / 65535.0;
        const double want = std::min(1.0, Gain(Y, k.plane / 32767.0, 3.0) * Y) * 65535;
        EXPECT_NEAR(At(out, w, 3, 3), want, 2.0) << k.sum;
    }
}

TEST_F(Soft, IntenseGlowGivesEachChannelItsOwnGain)
{
    // Leuchten 1 (c = 2) on flat channels (M = 30 leaves the planes unblurred,
    // B = x): 0.25 turns black, 0.5 stays, 0.75 gets g = 1.33.
    const int w = 30, h = 20;
    auto p = SoftParams(kGlow);
    p->p[1][0] = 1.0f;
    const Image out = SoftRunOp(kGlow, w, h, fusiontest::Flat(w, h, 16384, 32768, 49151), *p);
    const double x = 49151 / 65535.0;
    for (size_t i = 0; i < out.size(); i += 3) {
        ASSERT_LE(out[i], 1);
        ASSERT_NEAR(out[i + 1], 32768, 200);
        ASSERT_NEAR(out[i + 2], Gain(x, x, 2.0) * 49151, 2.0);
    }
    EXPECT_NEAR(Gain(x, x, 2.0), 1.33, 0.005);
}

TEST_F(Soft, EdgeLightBorderValuesAfterInversion)
{
    // M = 9 leaves the plane unblurred: the border holds 1 - v inverted for
    // the default s = -3.6 (8192 at 0.25), the inside 16384.
    const int w = 9, h = 9;
    const Image img = Grey(w, h, 30000);
    for (float v : {0.25f, 0.5f}) {
        auto p = SoftParams(kEdge);
        p->p[0][0] = 0.0f;
        for (int r = 2; r <= 5; ++r)
            p->p[r][0] = v;
        const Image out = SoftRunOp(kEdge, w, h, img, *p);
        const int border = 32767 - int((1.0f - v) * 32767.0f);
        const double grey = (30000 / 65535.0) * 3 * 0.33333;
        for (int x : {0, 4})
            EXPECT_NEAR(At(out, w, x, 4), 30000 * Gain(grey, (x == 0 ? border : 16384) / 32767.0, 3.6), 1.5)
                << v << " column " << x;
    }
}

// ---- Neon glow ---------------------------------------------------------------------------------

TEST_F(Soft, NeonGlowOnAGreyImageAddsTheColourOfItsCloseness)
{
    // A grey pixel with the colour (1, 0.2, 0.2): dmax about 0.385, a about 0.017.
    const int w = 20, h = 20;
    const unsigned short x = 30000;
    auto p = SoftParams(kNeon);
    p->p[2][0] = 0.0f;  // Abdunkeln 0: e = 1
    const Image out = SoftRunOp(kNeon, w, h, Grey(w, h, x), *p);
    double n[3] = {1.001, 0.201, 0.201};
    const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double cv = x / 65535.0 + 0.001, cl = std::sqrt(3 * cv * cv);
    double dmax = 0;
    for (double k : n)
        dmax = std::max(dmax, std::fabs(k / nl - cv / cl));
    EXPECT_NEAR(dmax, 0.385, 0.002);
    const double a = std::pow((1 - dmax - 0.4) / 0.6, 4);
    EXPECT_NEAR(a, 0.017, 0.001);
    // R = 2: two passes of a 3-wide box, each axis ((65536 / 3) (sum >> 8)) >> 8.
    int q = int(a * 32767);
    for (int pass = 0; pass < 4; ++pass)
        q = ((65536 / 3) * ((3 * q) >> 8)) >> 8;
    const double u = q * 2.5 / 32767;
    const double colour[3] = {1.0, 0.2, 0.2};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(At(out, w, 10, 10, c), (x / 65535.0 + u * colour[c]) * 65535, 2.0) << c;
}

TEST_F(Soft, NeonGlowRadiusIsHeldAtTwo)
{
    // Weichheit 0 on a 15 x 15 image: R = 2, two passes of radius 1, so a
    // red pixel's glow reaches two pixels and no further.
    const int w = 15, h = 15;
    Image img = Grey(w, h, 20000);
    SetPixel(img, w, 7, 7, 60000, 5000, 5000);
    const Image plain = Grey(w, h, 20000);
    auto p = SoftParams(kNeon);
    p->p[1][0] = 0.0f;
    const Image out = SoftRunOp(kNeon, w, h, img, *p);
    const Image ref = SoftRunOp(kNeon, w, h, plain, *p);
    EXPECT_GT(At(out, w, 9, 7), At(ref, w, 9, 7));
    EXPECT_EQ(At(out, w, 10, 7), At(ref, w, 10, 7));
    EXPECT_EQ(At(out, w, 7, 4), At(ref, w, 7, 4));
}

}  // namespace soft_test
