/*
 * Checks the merge of a weighted image stack into a floating-point RGB bitmap: row order, the
 * stretch to 0..1, the weighting modes, refused input and progress reports. Stack owns the pixel,
 * weight, manual weight and bitmap memory, while its record holds raw pointers into it, so a Stack
 * has to outlive the calls made on its record. A test fills a Stack through Add, passes the record
 * to MP_CreateHDR32Image and reads pixels back through At. Gamma and the weighting mode are
 * engine-wide settings that outlast a test, so tests that change them put the earlier value back.
 */
#include "engine/fusion/mp_hdr32.h"

#include "engine/runtime/mp_settings.h"
#include "fusion_test_util.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

using namespace fusiontest;

namespace {

struct BitmapDeleter
{
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Reads the gamma when constructed and writes it back when destroyed, so it has to be declared
// before the first MP_UI_SetGamma of a test. The destructor also runs when a failed ASSERT returns
// early.
struct GammaGuard
{
    float saved = MP_GetGamma();
    ~GammaGuard() { MP_UI_SetGamma(saved); }
};

struct Stack
{
    int w, h;
    SExposureStack rec;
    std::vector<std::vector<unsigned short>> images, weights;
    std::vector<std::vector<short>> manual;
    Bitmap bmp;

    Stack(int width, int height) : w(width), h(height)
    {
        MP_InitExposureStack(&rec);
        rec.iWidth = w;
        rec.iHeight = h;
        bmp.reset(FreeImage_AllocateT(FIT_RGBF, w, h));
        // The record just borrows the bitmap and bmp frees it, so a test may point the record at
        // another bitmap or at null without a leak.
        rec.pOutputBitmap = bmp.get();
        images.reserve(8);
        weights.reserve(8);
        manual.reserve(8);
    }

    // Takes the next free slot and sets its image, weight and manual weight pointers together. The
    // weight is the same for every pixel and the manual weights are zero. img must hold w * h * 3
    // values.
    void Add(std::vector<unsigned short> img, unsigned short weight)
    {
        const int i = int(images.size());
        images.push_back(std::move(img));
        weights.emplace_back(size_t(w) * h, weight);
        manual.emplace_back(size_t(w) * h, short(0));
        rec.apImages[i] = images[i].data();
        rec.apWeightMaps[i] = weights[i].data();
        rec.apManualWeightMaps[i] = manual[i].data();
    }

    // Pixel (x, y) of the stack's row order.
    const FIRGBF& At(int x, int y) const
    {
        return reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(bmp.get(), h - 1 - y))[x];
    }
};

} // namespace

TEST(HDR32Image, RowsAreWrittenBottomUpAndStretched)
{
    GammaGuard guard;
    MP_UI_SetGamma(1.0f);
    const int w = 3, h = 4;
    Stack s(w, h);
    std::vector<unsigned short> img(size_t(w) * h * 3);
    // Rows hold 10000, 25000, 40000 and 55000, so each row has its own brightness and a wrong row
    // order shows.
    for (int y = 0; y < h; ++y)
        for (size_t i = 0; i < size_t(w) * 3; ++i)
            img[size_t(y) * w * 3 + i] = static_cast<unsigned short>(10000 + 15000 * y);
    s.Add(img, 1000);
    ASSERT_EQ(MP_CreateHDR32Image(&s.rec, 0, h, 4, MP_HDR32_WEIGHT_PLAIN), 0);
    // Row 0 is the darkest and sits in the last scan line.
    const FIRGBF* last = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(s.bmp.get(), h - 1));
    // The stretch moves the smallest value to 0 and the largest to 1. Both ends stay put under any
    // positive gamma.
    EXPECT_NEAR(last[0].red, 0.0f, 1e-6);
    EXPECT_NEAR(s.At(2, h - 1).green, 1.0f, 1e-5);
    for (int y = 1; y < h; ++y)
        EXPECT_GT(s.At(1, y).blue, s.At(1, y - 1).blue);
}

TEST(HDR32Image, UniformImageStaysFinite)
{
    GammaGuard guard;
    MP_UI_SetGamma(2.2f);
    Stack s(4, 3);
    s.Add(Flat(4, 3, 32768, 32768, 32768), 500);
    ASSERT_EQ(MP_CreateHDR32Image(&s.rec, 0, 3, 4, MP_HDR32_WEIGHT_DARKER), 0);
    // 32768 is the curve's middle: y = 1 / (k + 1) with k = 0.871; no stretch of a flat image.
    const float want = std::pow(1.0f / 1.871f, 2.2f);
    // 1 / 1.871 is about 0.534, and raised to 2.2 about 0.252. Minimum and maximum coincide here,
    // so dividing by their difference would give a value that is not finite.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_TRUE(std::isfinite(s.At(x, y).red));
            EXPECT_NEAR(s.At(x, y).red, want, 2e-4);
        }
}

TEST(HDR32Image, ModeIsExplicitAndOnlyMattersForSeveralImages)
{
    GammaGuard guard;
    MP_UI_SetGamma(1.0f);
    // Pixel 0: one black and one white image; pixel 1: both a quarter grey.
    std::vector<unsigned short> a = Flat(2, 1, 16384, 16384, 16384);
    std::vector<unsigned short> b = a;
    // Three values make one pixel, so indices 0 to 2 change pixel 0 and leave pixel 1 grey in both
    // images.
    for (int c = 0; c < 3; ++c) {
        a[c] = 0;
        b[c] = 65535;
    }
    Stack plain(2, 1), darker(2, 1);
    for (Stack* s : {&plain, &darker}) {
        s->Add(a, 3000);
        s->Add(b, 3000);
    }
    ASSERT_EQ(MP_CreateHDR32Image(&plain.rec, 0, 1, 4, MP_HDR32_WEIGHT_PLAIN), 0);
    ASSERT_EQ(MP_CreateHDR32Image(&darker.rec, 0, 1, 4, MP_HDR32_WEIGHT_DARKER), 0);
    EXPECT_GT(plain.At(0, 0).red, plain.At(1, 0).red);    // mean 0.5 beats 0.25
    EXPECT_LT(darker.At(0, 0).red, darker.At(1, 0).red);  // the white image hardly counts

    // A single image gives its plain mean in either mode.
    Stack one0(2, 1), one1(2, 1);
    one0.Add(a, 3000);
    one1.Add(a, 3000);
    ASSERT_EQ(MP_CreateHDR32Image(&one0.rec, 0, 1, 4, MP_HDR32_WEIGHT_PLAIN), 0);
    ASSERT_EQ(MP_CreateHDR32Image(&one1.rec, 0, 1, 4, MP_HDR32_WEIGHT_DARKER), 0);
    // Compared exactly, since with one image the mode must not enter the arithmetic at all.
    for (int x = 0; x < 2; ++x)
        EXPECT_EQ(one0.At(x, 0).green, one1.At(x, 0).green);
}

TEST(HDR32Image, RefusesBitmapsThatDoNotFit)
{
    Stack s(4, 3);
    s.Add(Flat(4, 3, 100, 200, 300), 500);
    Bitmap small(FreeImage_AllocateT(FIT_RGBF, 4, 2));
    Bitmap rgb16(FreeImage_AllocateT(FIT_RGB16, 4, 3));
    // The first bitmap has the right type but one row too few, the second the right size but the
    // wrong pixel type.
    for (FIBITMAP* b : {small.get(), rgb16.get()}) {
        s.rec.pOutputBitmap = b;
        EXPECT_EQ(MP_CreateHDR32Image(&s.rec, 0, 3, 4, MP_HDR32_WEIGHT_PLAIN), MP_BADSIZE);
    }
    s.rec.pOutputBitmap = nullptr;
    EXPECT_EQ(MP_CreateHDR32Image(&s.rec, 0, 3, 4, MP_HDR32_WEIGHT_PLAIN), MP_ZEROPOINTER);

    Stack empty(4, 3);
    // 7 lies outside the 0..1 output range, so finding it afterwards shows that the refused call
    // wrote nothing there.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            const_cast<FIRGBF&>(empty.At(x, y)).red = 7.0f;
    EXPECT_EQ(MP_CreateHDR32Image(&empty.rec, 0, 3, 4, MP_HDR32_WEIGHT_PLAIN), MP_ZEROPOINTER);
    EXPECT_EQ(empty.At(0, 0).red, 7.0f);
}

TEST(HDR32Image, NonFiniteSigmoidIsRefused)
{
    for (float sig : {std::nanf(""), INFINITY, -INFINITY}) {
        Stack s(4, 3);
        s.rec.fSigmoid = sig;
        s.Add(Flat(4, 3, 100, 200, 300), 500);
        s.Add(Flat(4, 3, 900, 800, 700), 500);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                const_cast<FIRGBF&>(s.At(x, y)).red = 7.0f;
        EXPECT_EQ(MP_CreateHDR32Image(&s.rec, 0, 3, 4, MP_HDR32_WEIGHT_PLAIN), MP_BADSIZE) << sig;
        EXPECT_EQ(s.At(2, 1).red, 7.0f) << sig;
    }
}

TEST(HDR32Image, ReportsProgressOnTheCallersStep)
{
    // 300 rows are enough for three reports in each pass at a spacing of 128 rows.
    Stack s(3, 300);
    s.Add(Noise(3, 300, 5), 900);
    ProgressCapture capture;
    ASSERT_EQ(MP_CreateHDR32Image(&s.rec, 0, 300, 4, MP_HDR32_WEIGHT_PLAIN), 0);
    const auto& r = ProgressCapture::Reports();
    // Rows 0, 128 and 256 of each pass, the mark between the passes and the end.
    const float want[] = {0.0f, 0.4f * 128 / 300, 0.4f * 256 / 300, 0.25f,
                          0.4f, 0.4f + 0.4f * 128 / 300, 0.4f + 0.4f * 256 / 300, 0.8f};
    ASSERT_EQ(r.size(), std::size(want));
    // The sequence is not monotonic: the first pass reaches 0.4 * 256 / 300, about 0.341, and the
    // mark that follows it is 0.25.
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].first, 4);
        EXPECT_FLOAT_EQ(r[i].second, want[i]) << i;
    }
}

TEST(HDR32Image, EngineWeightingModeStartsDarkerAndIsClamped)
{
    // Nothing in this program sets the mode before this test.
    EXPECT_EQ(MP_GetHDR32WeightingMode(), MP_HDR32_WEIGHT_DARKER);
    const float saved = MP_GetHDR32WeightingMode();
    const struct { float in, out; } cases[] = {{-2.0f, 0.0f}, {std::nanf(""), 0.0f}, {0.5f, 0.5f},
                                               {40.0f, 31.0f}};
    // Modes are limited to 0..31 and NaN becomes 0. The comparison also catches a stored NaN, as
    // NaN equals nothing.
    for (const auto& c : cases) {
        MP_UI_SetHDR32WeightingMode(c.in);
        EXPECT_EQ(MP_GetHDR32WeightingMode(), c.out) << c.in;
    }

    // The four-argument form follows the engine mode.
    std::vector<unsigned short> a = Flat(2, 1, 16384, 16384, 16384);
    std::vector<unsigned short> b = a;
    for (int c = 0; c < 3; ++c) {
        a[c] = 0;
        b[c] = 65535;
    }
    // One stack takes the mode from the engine setting and the other as an argument; equal weights
    // with black, white and grey pixels make the two modes give different pictures.
    for (float mode : {MP_HDR32_WEIGHT_PLAIN, MP_HDR32_WEIGHT_DARKER}) {
        Stack engine(2, 1), given(2, 1);
        for (Stack* s : {&engine, &given}) {
            s->Add(a, 3000);
            s->Add(b, 3000);
        }
        MP_UI_SetHDR32WeightingMode(mode);
        ASSERT_EQ(MP_CreateHDR32Image(&engine.rec, 0, 1, 4), 0);
        ASSERT_EQ(MP_CreateHDR32Image(&given.rec, 0, 1, 4, mode), 0);
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(engine.At(x, 0).red, given.At(x, 0).red) << mode;
    }
    MP_UI_SetHDR32WeightingMode(saved);
}
