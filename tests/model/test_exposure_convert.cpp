/*
 * Checks how a decoded FreeImage bitmap becomes 16-bit RGB, and which image operators a conversion
 * dispatches with which parameters. The pixel tests write a bitmap to a file, load it again, pass
 * it through ToRGB48 and compare the channel values. The correction tests set options in a
 * CRawSettingsScope, publish them, call the fixture's Convert() and then read what the dispatch
 * observer has stored in Runs(). That list, the gamma, the master frames and the preview mode are
 * shared by the whole process, so SetUp and TearDown set them around each test, and Convert()
 * empties the list just before the conversion it measures.
 */
#include "model/exposure.h"
#include "tests/support/decoded_file.h"
#include "model/exposure_colorspaces.h"
#include "model/exposure_services.h"

#include "engine/display/mp_colordirection.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "raw_settings_scope.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "engine/operators/mp_params.h"

#include "engine/operators/mp_kernels.h"

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {


// One operator run seen at the dispatcher.
struct SRun
{
    std::string name;
    // First index is the parameter row, second the column. Like the other fields taken from
    // params, it stays zero when the dispatcher passes none.
    float p[6][12];
    float lummin, lummax, scaling;
    // The mode is read while the operator is being dispatched, so a test can tell it apart from
    // the mode left after the conversion.
    int loopstep, panorama;
};

// Returned by reference so the observer, the fixture and the tests work on one list. References to
// its elements die with the next clear() or push_back(), so they must not be used across a second
// Convert().
std::vector<SRun>& Runs()
{
    static std::vector<SRun> runs;
    return runs;
}

// The values are copied out of params, so a test can read them after the conversion without
// depending on how long the caller keeps its parameters.
void Record(const char* name, int, int, const MP_Params* params, void*)
{
    SRun r{};
    r.name = name ? name : "";
    if (params) {
        for (int k = 0; k < 6; ++k)
            std::memcpy(r.p[k], params->p[k], sizeof(r.p[k]));
        r.lummin = params->lummin;
        r.lummax = params->lummax;
        r.scaling = params->previewscalingfactor;
        r.loopstep = params->loopstep;
    }
    r.panorama = MP_GetPanoramaMode();
    Runs().push_back(r);
}

// Reduces the runs to their names in dispatch order. One comparison with an expected list then
// checks which operators ran, how often and in what order.
std::vector<std::string> Names()
{
    std::vector<std::string> n;
    for (const SRun& r : Runs())
        n.push_back(r.name);
    return n;
}

// Six pairs: the first number rises from 0 to 1 in steps of 0.2, the second stays at 1.
const float kCurve[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};

// Compares all twelve columns of a recorded row and prints the index of a column that differs.
void ExpectCurve(const float* row)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(row[i], kCurve[i]) << i;
}

// A 16-bit RGB TIFF with a smooth gradient and some texture.
QString WriteRGB16(const QString& path, int w, int h, int shift = 0)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    for (int y = 0; y < h; ++y) {
        // FreeImage stores the bottom row first, so the line is mirrored to let y count from the
        // top, as it does in the converted image.
        FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            // Only red takes the shift. The top-left red is 8000, or 13000 with a shift of 5000.
            // At 24 x 16 the largest red is 8000 + 23 * 300 + 2 * 500 = 15900, far enough below
            // 65535 that the cast does not wrap.
            line[x].red = uint16_t(8000 + x * 300 + (y % 3) * 500 + shift);
            line[x].green = uint16_t(9000 + y * 250 + (x % 5) * 300);
            line[x].blue = uint16_t(7000 + (x + y) * 150);
        }
    }
    FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return path;
}

FIBITMAP* ExposureConvertLoad(const QString& path)
{
    // Held in a local so the pointers from constData() stay valid until the load has returned.
    const QByteArray name = QFile::encodeName(path);
    return TestSupport::LoadDecoded(FreeImage_GetFileType(name.constData(), 0), name.constData(), 0);
}

// Saves a bitmap and loads it again: the conversion always sees a real file.
FIBITMAP* RoundTrip(FIBITMAP* bmp, FREE_IMAGE_FORMAT fif, const QString& path, int flags = 0)
{
    // The bitmap passed in is used up whether or not saving works, so callers overwrite their
    // pointer with the result. A failed save gives nullptr, which the tests check before they read
    // pixels.
    const bool saved = FreeImage_Save(fif, bmp, QFile::encodeName(path).constData(), flags);
    FreeImage_Unload(bmp);
    return saved ? ExposureConvertLoad(path) : nullptr;
}

class ExposureConvert : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }

    void SetUp() override
    {
        // These settings are global, so they are set again for each test instead of relying on
        // what the previous one left.
        MP_InitSettings(4, 0, 0);
        MP_InitColorDirectionTable();
        // The three weights sum to 1.
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        ExposureServices::SetPreviewMode(false);
        ASSERT_TRUE(m_dir.isValid());
        // Emptied before the observer is registered, so no run of an earlier test can be counted
        // in this one.
        Runs().clear();
        MP_SetDispatchObserver(Record, nullptr);
    }
    void TearDown() override
    {
        // The observer goes first, so nothing after it is recorded. Removing both frames keeps the
        // next test from being calibrated with them, and the gamma goes back to 2.2 because the
        // float tests set it to 1.
        MP_SetDispatchObserver(nullptr, nullptr);
        ExposureServices::SetDarkFrame(nullptr, 0, 0);
        ExposureServices::SetFlatFrame(nullptr, 0, 0);
        ExposureServices::SetPreviewMode(true);
        MP_UI_SetGamma(2.2f);
    }

    QString PathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Converts a file of the test image into a fresh exposure.
    std::unique_ptr<CExposure> Convert(float previewLuminance = -1.0f, int w = 24, int h = 16)
    {
        // The same file is written on each call, so two results of equal size differ only through
        // the settings in force. Tests use this to compare a corrected image with a plain one. A
        // failure at any step returns nullptr.
        const QString path = WriteRGB16(PathOf("convert.tif"), w, h);
        auto e = std::make_unique<CExposure>();
        FIBITMAP* bmp = ExposureConvertLoad(path);
        if (!e->SetSource(path, bmp))
            return nullptr;
        // Cleared after SetSource, so the list holds only what Convert itself dispatches. Results
        // of an earlier conversion are lost here.
        Runs().clear();
        if (!e->Convert(bmp, previewLuminance))
            return nullptr;
        return e;
    }

    // A new directory for each test, deleted with its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// Converts a bitmap into a buffer of its size, pre-filled with a marker.
std::vector<uint16_t> ToRGB48(FIBITMAP* bmp, bool parallel = true, bool* ok = nullptr)
{
    const size_t n = size_t(FreeImage_GetWidth(bmp)) * FreeImage_GetHeight(bmp) * 3;
    // A value the conversion fails to write shows up as 48879 instead of passing for a plausible
    // 0.
    std::vector<uint16_t> out(n, 0xBEEF);
    const bool r = ConvertFIBitmapToRGB48(bmp, out.data(), parallel);
    if (ok)
        *ok = r;
    return out;
}

}  // namespace

// ---- the type table ---------------------------------------------------------------------

TEST_F(ExposureConvert, EightBitRGBShiftsEachByte)
{
    // TIFF carries the 24-bit case and PNG the 32-bit one. The alpha byte is left at 0, so the
    // expected colours also show that alpha does not darken them.
    for (unsigned bpp : {24u, 32u}) {
        FIBITMAP* bmp = FreeImage_Allocate(2, 1, int(bpp));
        BYTE* line = FreeImage_GetScanLine(bmp, 0);
        // Bytes per pixel, 3 or 4. The second pixel starts that far along, and a wrong stride
        // would miss its red value in out[3].
        const unsigned step = bpp / 8;
        line[FI_RGBA_RED] = 255;
        line[FI_RGBA_GREEN] = 128;
        line[FI_RGBA_BLUE] = 0;
        line[step + FI_RGBA_RED] = 1;
        bmp = RoundTrip(bmp, bpp == 24 ? FIF_TIFF : FIF_PNG, PathOf(bpp == 24 ? "rgb.tif" : "rgba.png"));
        ASSERT_NE(bmp, nullptr);
        const auto out = ToRGB48(bmp);
        // A byte is multiplied by 256, not spread over the full range: 255 becomes 65280 rather
        // than 65535, 128 becomes 32768 and 1 becomes 256.
        EXPECT_EQ(out[0], 65280);
        EXPECT_EQ(out[1], 32768);
        EXPECT_EQ(out[2], 0);
        EXPECT_EQ(out[3], 256);
        FreeImage_Unload(bmp);
    }
}

TEST_F(ExposureConvert, SixteenBitGreyHasEqualChannelsAndRowsReversed)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_UINT16, 2, 2);
    // scan line 0 is the bottom row
    reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bmp, 0))[0] = 100;
    reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bmp, 0))[1] = 200;
    reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bmp, 1))[0] = 300;
    reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bmp, 1))[1] = 400;
    bmp = RoundTrip(bmp, FIF_TIFF, PathOf("grey16.tif"));
    ASSERT_NE(bmp, nullptr);
    // Makes sure the file kept its type; otherwise the values below would come from another
    // conversion path.
    ASSERT_EQ(FreeImage_GetImageType(bmp), FIT_UINT16);
    const auto out = ToRGB48(bmp);
    const uint16_t expected[4] = {300, 400, 100, 200};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out[3 * i + c], expected[i]) << i;
    FreeImage_Unload(bmp);
}

TEST_F(ExposureConvert, SixteenBitRGBAndRGBAAreCopied)
{
    for (FREE_IMAGE_TYPE type : {FIT_RGB16, FIT_RGBA16}) {
        FIBITMAP* bmp = FreeImage_AllocateT(type, 1, 1);
        uint16_t* px = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bmp, 0));
        px[0] = 1000;
        px[1] = 2000;
        px[2] = 3000;
        if (type == FIT_RGBA16)
            px[3] = 7;
        bmp = RoundTrip(bmp, FIF_TIFF, PathOf("rgb16.tif"));
        ASSERT_NE(bmp, nullptr);
        const auto out = ToRGB48(bmp);
        EXPECT_EQ(out, (std::vector<uint16_t>{1000, 2000, 3000}));
        FreeImage_Unload(bmp);
    }
}

// Floats at gamma 1 are stretched over their own range; negatives are set to
// 0 in the bitmap itself before the minimum is taken.
TEST_F(ExposureConvert, FloatGreyIsStretchedAndNegativesZeroed)
{
    // With gamma 1 the exponent 1/gamma is 1, so the expected values follow from a linear stretch.
    MP_UI_SetGamma(1.0f);
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_FLOAT, 3, 1);
    float* px = reinterpret_cast<float*>(FreeImage_GetScanLine(bmp, 0));
    px[0] = 0.2f;
    px[1] = 0.45f;
    px[2] = 0.7f;
    bmp = RoundTrip(bmp, FIF_TIFF, PathOf("float.tif"));
    ASSERT_NE(bmp, nullptr);
    auto out = ToRGB48(bmp);
    EXPECT_EQ(out[0], 0);
    // 0.45 lies halfway between 0.2 and 0.7, which gives about 0.5 * 65535. The tolerance allows
    // for float rounding.
    EXPECT_NEAR(out[3], 32767, 2);
    EXPECT_EQ(out[6], 65535);
    FreeImage_Unload(bmp);

    bmp = FreeImage_AllocateT(FIT_FLOAT, 3, 1);
    px = reinterpret_cast<float*>(FreeImage_GetScanLine(bmp, 0));
    px[0] = -0.5f;
    px[1] = 0.25f;
    px[2] = 0.5f;
    bmp = RoundTrip(bmp, FIF_TIFF, PathOf("negative.tif"));
    ASSERT_NE(bmp, nullptr);
    out = ToRGB48(bmp);
    EXPECT_EQ(out[0], 0);
    // If the negative had stayed in the range, 0.25 would land at 0.75 and give about 49151.
    EXPECT_NEAR(out[3], 32767, 2);   // the range is 0..0.5, not -0.5..0.5
    EXPECT_EQ(reinterpret_cast<float*>(FreeImage_GetScanLine(bmp, 0))[0], 0.0f);
    FreeImage_Unload(bmp);
}

TEST_F(ExposureConvert, FloatRGBWithAndWithoutBands)
{
    MP_UI_SetGamma(1.0f);
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGBF, 2, 1);
    FIRGBF* px = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(bmp, 0));
    px[0] = {0.5f, 0.25f, 1.0f};
    px[1] = {0.0f, 0.75f, 0.5f};
    bmp = RoundTrip(bmp, FIF_TIFF, PathOf("rgbf.tif"));
    ASSERT_NE(bmp, nullptr);
    // without bands: c^(1/gamma) * 65535, no stretching
    const auto plain = ToRGB48(bmp, false);
    // The product is cut off, not rounded: 0.5 * 65535 = 32767.5 gives 32767, and 0.25 * 65535 =
    // 16383.75 gives 16383.
    EXPECT_EQ(plain[0], 32767);
    EXPECT_EQ(plain[1], 16383);
    EXPECT_EQ(plain[2], 65535);
    // banded: stretched over 0..1 here as well
    const auto banded = ToRGB48(bmp, true);
    EXPECT_EQ(banded[2], 65535);
    EXPECT_EQ(banded[3], 0);
    FreeImage_Unload(bmp);
}

// Types without a direct path no longer leave the buffer as it was (garbage
// in a fresh exposure): integer and double greys are stretched like floats.
TEST_F(ExposureConvert, OtherNumericTypesAreConvertedThroughFreeImage)
{
    MP_UI_SetGamma(1.0f);
    for (FREE_IMAGE_TYPE type : {FIT_INT16, FIT_UINT32, FIT_INT32, FIT_DOUBLE}) {
        SCOPED_TRACE(int(type));
        // New bitmaps are zero-filled, so pixel 0 is the minimum and the value set in pixel 1 the
        // maximum. The stretch must give 0 and 65535 whatever the size of that value, including
        // 100000 and 70000, which do not fit in 16 bits.
        FIBITMAP* bmp = FreeImage_AllocateT(type, 2, 1);
        BYTE* line = FreeImage_GetScanLine(bmp, 0);
        switch (type) {
        case FIT_INT16: reinterpret_cast<int16_t*>(line)[1] = 1200; break;
        case FIT_UINT32: reinterpret_cast<uint32_t*>(line)[1] = 100000; break;
        case FIT_INT32: reinterpret_cast<int32_t*>(line)[1] = 70000; break;
        default: reinterpret_cast<double*>(line)[1] = 3.5; break;
        }
        bmp = RoundTrip(bmp, FIF_TIFF, PathOf("numeric.tif"));
        ASSERT_NE(bmp, nullptr);
        ASSERT_EQ(FreeImage_GetImageType(bmp), type);
        bool ok = false;
        const auto out = ToRGB48(bmp, true, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(out, (std::vector<uint16_t>{0, 0, 0, 65535, 65535, 65535}));
        FreeImage_Unload(bmp);
    }
}

// A 16-bit 565 bitmap is converted to 24 bits first instead of being read
// as two bytes per pixel past the last line.
TEST_F(ExposureConvert, SixteenBitBitmapGoesThrough24Bits)
{
    FIBITMAP* bmp =
        FreeImage_Allocate(3, 2, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK);
    uint16_t* line = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bmp, 1));
    line[0] = uint16_t(0x1F << FI16_565_RED_SHIFT);   // full red, top-left
    bmp = RoundTrip(bmp, FIF_BMP, PathOf("565.bmp"));
    ASSERT_NE(bmp, nullptr);
    // The BMP must still have 16 bits per pixel after loading, or the test would take the ordinary
    // 24-bit path.
    ASSERT_EQ(FreeImage_GetBPP(bmp), 16u);
    bool ok = false;
    const auto out = ToRGB48(bmp, true, &ok);
    ASSERT_TRUE(ok);
    // The five-bit maximum 31 widens to 255, and the byte is then shifted like other 8-bit input.
    EXPECT_EQ(out[0], 255 << 8);
    EXPECT_EQ(out[1], 0);
    for (size_t i = 3; i < out.size(); ++i)
        EXPECT_EQ(out[i], 0) << i;
    FreeImage_Unload(bmp);
}

// A bitmap without pixels is refused: Convert reports the load message and
// fails instead of leaving an uninitialised image behind.
TEST_F(ExposureConvert, BitmapWithoutPixelsIsRefused)
{
    const QString path = WriteRGB16(PathOf("header.tif"), 8, 6);
    FIBITMAP* header =
        FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), FIF_LOAD_NOPIXELS);
    ASSERT_NE(header, nullptr);
    ASSERT_FALSE(FreeImage_HasPixels(header));
    auto e = std::make_unique<CExposure>();
    ASSERT_TRUE(e->SetSource(path, header));
    EXPECT_FALSE(e->Convert(header, -1.0f));
    // The image buffer exists even after the failure, and its 8 * 6 * 3 = 144 values must be zero.
    ASSERT_NE(e->m_pImage, nullptr);
    for (size_t i = 0; i < size_t(8 * 6 * 3); ++i)
        ASSERT_EQ(e->m_pImage[i], 0);
    EXPECT_TRUE(Runs().empty());
}

// ---- the corrections and their parameter rows ---------------------------------------------

TEST_F(ExposureConvert, NothingRunsWithoutCorrections)
{
    // The check for a result matters, because a conversion that failed early would leave the list
    // empty too.
    ASSERT_NE(Convert(), nullptr);
    EXPECT_TRUE(Runs().empty());
    CRawSettingsScope raw;
    raw.S.bColorspace = true;
    raw.Publish();   // index 0: nothing to convert
    ASSERT_NE(Convert(), nullptr);
    EXPECT_TRUE(Runs().empty());
}

TEST_F(ExposureConvert, ColourSpaceAloneRunsTheConversionOperator)
{
    CRawSettingsScope raw;
    raw.S.bColorspace = true;
    raw.S.iColorspace = 5;
    raw.Publish();
    ASSERT_NE(Convert(), nullptr);
    ASSERT_EQ(Names(), std::vector<std::string>{"MP_calcPixelColorSpaceConversion"});
    const SRun& r = Runs()[0];
    for (int i = 0; i < 9; ++i) {
        // Compared exactly, since the matrices are handed on without arithmetic: row 5 of the
        // table for the chosen index, then the matrix from XYZ to sRGB.
        EXPECT_EQ(r.p[3][i], g_afColorSpaceToXYZ[5][i]);
        EXPECT_EQ(r.p[4][i], g_afXYZToSRGB[i]);
    }
    // These are the values found when denoising, dark areas and white balance are off. The tests
    // of the combined pass show the same slots with those options on.
    EXPECT_EQ(r.p[0][0], -1.0f);
    EXPECT_EQ(r.p[1][0], 0.0f);
    EXPECT_EQ(r.p[2][0], 1.0f);
}

TEST_F(ExposureConvert, ColourSpaceTableRows)
{
    // sRGB at D50, its inverse, and sRGB at its own D65 white.
    EXPECT_FLOAT_EQ(g_afColorSpaceToXYZ[0][0], 0.4360747f);
    EXPECT_FLOAT_EQ(g_afColorSpaceToXYZ[0][1], 0.3850649f);
    EXPECT_FLOAT_EQ(g_afColorSpaceToXYZ[0][2], 0.1430804f);
    EXPECT_FLOAT_EQ(g_afXYZToSRGB[0], 3.1338561f);
    EXPECT_FLOAT_EQ(g_afColorSpaceToXYZ[16][0], 0.4124564f);
    // Every D50 row maps white (1, 1, 1) onto the D50 white, every row's Y sums to 1.
    for (int i = 0; i < TK_COLOR_SPACE_COUNT; ++i) {
        const float* m = g_afColorSpaceToXYZ[i];
        // The matrices are stored row by row, so elements 3 to 5 form the Y row. Its sum is the
        // luminance of white, which is 1 for D50 and D65 alike.
        EXPECT_NEAR(m[3] + m[4] + m[5], 1.0f, 2e-6f) << i;
        // The X and Z sums depend on the white point, so row 16 with its D65 white is left out.
        if (i < 16) {
            EXPECT_NEAR(m[0] + m[1] + m[2], 0.96422f, 2e-6f) << i;
            EXPECT_NEAR(m[6] + m[7] + m[8], 0.82521f, 2e-6f) << i;
        }
    }
    // The inverse undoes row 0.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // One element of the 3 x 3 product, which must be 1 on the diagonal and 0 elsewhere.
            float s = 0.0f;
            for (int k = 0; k < 3; ++k)
                s += g_afXYZToSRGB[3 * r + k] * g_afColorSpaceToXYZ[0][3 * k + c];
            EXPECT_NEAR(s, r == c ? 1.0f : 0.0f, 1e-5f);
        }
}

TEST_F(ExposureConvert, WhiteBalanceTemperatureMirror)
{
    EXPECT_NEAR(MirrorWhiteBalanceTemperature(1000.0f), 16500.0f, 0.5f);
    EXPECT_NEAR(MirrorWhiteBalanceTemperature(16500.0f), 1000.0f, 0.5f);
    // The temperature that maps to itself, about 6484.7.
    const float fixed = 1000.0f + 0.35385185f * 15500.0f;
    EXPECT_NEAR(MirrorWhiteBalanceTemperature(fixed), fixed, 0.5f);
    // warmer below the fixed point becomes colder above it, and back
    for (float t : {2000.0f, 4000.0f, 9000.0f, 15000.0f})
        EXPECT_NEAR(MirrorWhiteBalanceTemperature(MirrorWhiteBalanceTemperature(t)), t, 0.5f) << t;
    // Values below 1000 come back unchanged, among them -1, hence the exact comparison.
    EXPECT_EQ(MirrorWhiteBalanceTemperature(900.0f), 900.0f);
    EXPECT_EQ(MirrorWhiteBalanceTemperature(-1.0f), -1.0f);
}

TEST_F(ExposureConvert, WhiteBalanceRunsTheCombinedPassWithTheMirroredWhite)
{
    CRawSettingsScope raw;
    raw.S.bWhiteBalance = true;
    raw.S.fWhiteBalanceTemperature = 3000.0f;
    raw.Publish();
    auto e = Convert();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(Names(), std::vector<std::string>{"MP_calcPixelCombinedPrePass"});
    const SRun& r = Runs()[0];
    float wr, wg, wb;
    // The temperature from the settings is mirrored before a white is derived from it, so the
    // expected white has to take the same route.
    MP_GetWhiteValue(MirrorWhiteBalanceTemperature(3000.0f), float(e->m_iWidth),
                     float(e->m_iHeight), e->m_pImage, &wr, &wg, &wb);
    EXPECT_FLOAT_EQ(r.p[2][0], wr);
    EXPECT_FLOAT_EQ(r.p[2][1], wg);
    EXPECT_FLOAT_EQ(r.p[2][2], wb);
    EXPECT_EQ(r.p[0][0], -1.0f);
    EXPECT_EQ(r.p[1][0], 0.0f);
    EXPECT_EQ(r.p[3][0], g_afColorSpaceToXYZ[0][0]);
    // Panorama mode is on only around the operator: 1 while it is dispatched, 0 again once Convert
    // has returned.
    EXPECT_EQ(r.panorama, 1);
    EXPECT_EQ(MP_GetPanoramaMode(), 0);
}

TEST_F(ExposureConvert, DenoiseHdAndHotPixels)
{
    CRawSettingsScope raw;
    raw.S.bDenoise = true;
    raw.S.bDenoiseHotPixel = true;
    // The quality selects the operator and its strength: 2 gives the HD operator with 0.445, 1
    // gives it with 0.112 further down, and 0 moves denoising into the combined pass, which the
    // next test covers.
    raw.S.iDenoiseQuality = 2;
    raw.S.fDenoiseSlider = 0.6f;
    raw.Publish();
    auto e = Convert();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(Names(), (std::vector<std::string>{"MP_calcPixelDeNoiseLumHD",
                                                 "MP_calcPixelDeNoiseMedian"}));
    const SRun& hd = Runs()[0];
    EXPECT_FLOAT_EQ(hd.p[1][0], 0.445f);
    ExpectCurve(hd.p[2]);
    EXPECT_EQ(hd.p[3][0], 0.0f);
    EXPECT_EQ(hd.p[3][1], 100.0f);
    EXPECT_EQ(hd.loopstep, 1);
    EXPECT_EQ(hd.scaling, 1.0f);
    // This test only bounds the strength and does not recompute it.
    EXPECT_GE(hd.p[0][0], 0.0f);
    EXPECT_LE(hd.p[0][0], 1.0f);
    const SRun& med = Runs()[1];
    EXPECT_EQ(med.p[0][0], 1.0f);
    ExpectCurve(med.p[1]);
    EXPECT_EQ(med.p[2][0], 0.0f);
    EXPECT_EQ(med.p[2][1], 100.0f);
    EXPECT_EQ(med.panorama, 1);
    EXPECT_EQ(MP_GetPanoramaMode(), 0);

    // The same settings are changed and published again. The next Convert empties the list, so hd
    // and med must not be read from here on.
    raw.S.iDenoiseQuality = 1;
    raw.S.bDenoiseHotPixel = false;
    raw.Publish();
    ASSERT_NE(Convert(), nullptr);
    ASSERT_EQ(Names(), std::vector<std::string>{"MP_calcPixelDeNoiseLumHD"});
    EXPECT_FLOAT_EQ(Runs()[0].p[1][0], 0.112f);
}

TEST_F(ExposureConvert, PlainDenoiseAndDarkAreasGoIntoTheCombinedPass)
{
    CRawSettingsScope raw;
    raw.S.bDenoise = true;
    raw.S.bOptimize = true;
    raw.S.bOptimizeDarkGrey = true;
    raw.S.bDenoiseDark = true;
    raw.S.iDenoiseQuality = 0;
    // Chosen for its exact root: sqrt(0.36) = 0.6.
    raw.S.fDenoiseSlider = 0.36f;
    raw.Publish();
    auto e = Convert();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(Names(), std::vector<std::string>{"MP_calcPixelCombinedPrePass"});
    // A copy, not a reference, because the second Convert below clears the list while r is still
    // needed.
    const SRun r = Runs()[0];
    // The luminance is measured on the decoded picture, before the pass
    // changes it: the same file converted without corrections.
    raw.S.bDenoise = false;
    raw.S.bOptimize = false;
    // The dark-area options stay set, yet nothing runs once bDenoise and bOptimize are off.
    raw.Publish();
    auto plain = Convert();
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(Runs().empty());
    const size_t values = size_t(e->m_iWidth) * e->m_iHeight * 3;
    // Proves that the pass did change the picture; if it had not, the luminance could have been
    // measured on either image.
    EXPECT_FALSE(std::equal(e->m_pImage, e->m_pImage + values, plain->m_pImage));
    const float lum = MP_UI_GetAverageLuminance(float(e->m_iWidth), float(e->m_iHeight), plain->m_pImage);
    const float s = std::sqrt(0.36f);
    // Darker pictures get more denoising. With s = 0.6 a luminance of 0.25 gives 0.6 + 0.4 * 0.75
    // = 0.9; black gives 1 and white gives 0.6.
    EXPECT_NEAR(r.p[0][0], s + (1.0f - s) * (1.0f - lum), 1e-5f);
    EXPECT_EQ(r.p[1][0], 1.0f);
    EXPECT_EQ(r.p[2][0], 1.0f);
}

TEST_F(ExposureConvert, CameraDisplayAdaptation)
{
    CRawSettingsScope raw;
    raw.S.bRAWjpgprvlum = true;
    raw.S.bRAWNormalize = true;
    raw.S.bRAWOptimize = true;
    raw.Publish();
    // Re-exposure runs on the preview, then on the full image unless the
    // preview run failed (nothing changes then).
    Runs().clear();
    auto e = Convert(0.8f);
    ASSERT_NE(e, nullptr);
    std::vector<std::string> expected(2, "MP_calcPixelReExposePicture");
    expected.push_back("MP_calcPixelBalanceShadowLight");
    expected.push_back("MP_calcPixelWeighedBW");
    ASSERT_EQ(Names(), expected);
    // Index of the balance run: 4 - 2 = 2, right after the two re-exposures. The black and white
    // run follows at 3.
    const size_t balance = expected.size() - 2;
    EXPECT_EQ(e->m_fExposureValue, 0.5f);
    EXPECT_FLOAT_EQ(Runs()[balance].p[0][0], 0.4f);
    EXPECT_FLOAT_EQ(Runs()[balance].p[1][0], 0.4f);
    EXPECT_EQ(Runs()[balance].p[2][1], 100.0f);
    EXPECT_EQ(Runs()[balance + 1].p[1][1], 100.0f);
    // Convert must leave the force mode at 0 when it is done.
    EXPECT_EQ(MP_GetCalcForceMode(), 0);

    // Without a preview luminance only the balance runs, at 0.25.
    ASSERT_NE(Convert(-1.0f), nullptr);
    ASSERT_EQ(Names(), std::vector<std::string>{"MP_calcPixelBalanceShadowLight"});
    EXPECT_FLOAT_EQ(Runs()[0].p[0][0], 0.25f);
}

TEST_F(ExposureConvert, HighlightDetailsNeedRawDevelopment)
{
    CRawSettingsScope raw;
    raw.S.bOptimize = true;
    raw.S.bOptimizeLights = true;
    raw.Publish();
    MP_UI_SetRawDevelopmentAllowed(0);
    // Serves twice: it shows that the option does nothing while development is not allowed, and it
    // supplies the uncorrected pixels for the replay below.
    auto plain = Convert();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(Runs().empty());
    MP_UI_SetRawDevelopmentAllowed(1);
    auto e = Convert();
    // Switched back before the assertions, since TearDown does not reset it and a failed ASSERT
    // would leave the test early.
    MP_UI_SetRawDevelopmentAllowed(0);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(Names(), (std::vector<std::string>{"MP_calcPixelbwpoint", "MP_calcPixelLightShadow",
                                                 "MP_calcPixelLightShadow", "MP_calcPixelbwpoint"}));
    // The light-and-shadow pass sees the image after the first black and white point.
    const int w = plain->m_iWidth, h = plain->m_iHeight;
    std::vector<uint16_t> stretched(plain->m_pImage, plain->m_pImage + size_t(w) * h * 3);
    // Replays the first run on a copy of the plain image with the recorded limits, which rebuilds
    // the input of the second run. Source and destination are the same buffer.
    MP_Params levels{};
    levels.lummin = Runs()[0].lummin;
    levels.lummax = Runs()[0].lummax;
    ASSERT_EQ(MP_calcPixelbwpoint(w, h, stretched.data(), stretched.data(), 6, 6, &levels), 0);
    const float mean = MP_CalcMeanLuminance(float(w), float(h), stretched.data());
    // Brighter pictures get a smaller value: a mean of 0.4 gives 0.5 - 0.2 = 0.3.
    EXPECT_FLOAT_EQ(Runs()[1].p[2][0], 0.5f - 0.5f * mean);
    EXPECT_EQ(Runs()[1].p[4][1], 100.0f);
    EXPECT_GT(Runs()[0].lummax, Runs()[0].lummin);
}

TEST_F(ExposureConvert, AlignmentOptionsLeaveThePreviewToTheAlignmentRun)
{
    auto e = Convert();
    ASSERT_NE(e, nullptr);
    const size_t n = size_t(e->m_iPreviewWidth) * e->m_iPreviewHeight * 3;
    // Builds the preview that the current m_pImage would give. It reads the exposure anew on each
    // call, so the second call below works on the changed image.
    auto resampled = [&]() {
        std::vector<uint16_t> out(n);
        MP_MT_ResampleRegion(float(e->m_iPreviewWidth), float(e->m_iPreviewHeight),
                             float(e->m_iPreviewWidth), float(e->m_iWidth), float(e->m_iHeight), 0,
                             0, float(e->m_iWidth), float(e->m_iHeight), e->m_pImage, out.data());
        return out;
    };
    EXPECT_EQ(std::vector<uint16_t>(e->m_pPreview, e->m_pPreview + n), resampled());

    // A changed file converted with an alignment option: the image is new,
    // the preview is not built from it.
    CRawSettingsScope raw;
    raw.S.bAlignment = true;
    raw.S.bAlignmentMicroDetails = true;
    raw.Publish();
    // Same name and size but a different red channel. The preview dimensions, and with them n,
    // stay valid for the second comparison.
    const QString path = WriteRGB16(PathOf("convert.tif"), e->m_iWidth, e->m_iHeight, 5000);
    ASSERT_TRUE(e->Convert(ExposureConvertLoad(path), -1.0f));
    // 8000 + 5000, so the new pixels have reached the image.
    EXPECT_EQ(e->m_pImage[0], 13000);
    EXPECT_NE(std::vector<uint16_t>(e->m_pPreview, e->m_pPreview + n), resampled());
}

// Master frames of the image's size calibrate it; other sizes are ignored.
TEST_F(ExposureConvert, DarkAndFlatFramesOfTheImageSize)
{
    const int w = 24, h = 16;
    auto reference = Convert(-1.0f, w, h);
    ASSERT_NE(reference, nullptr);
    // A copy of the uncalibrated pixels to compare both later conversions with.
    const std::vector<uint16_t> plain(reference->m_pImage, reference->m_pImage + w * h * 3);

    std::vector<uint16_t> dark(size_t(w) * h * 3, 40), flat(size_t(w) * h * 3, 30000);
    // Index 3 * (5 * 24 + 7) = 381, the red value at x = 7, y = 5.
    dark[3 * (5 * w + 7)] = 9000;   // one hot red pixel
    // Bright enough to show in the result if a frame of the wrong size were applied.
    std::vector<uint16_t> small(12 * 8 * 3, 60000);

    ExposureServices::SetDarkFrame(small.data(), 12, 8);
    auto ignored = Convert(-1.0f, w, h);
    ASSERT_NE(ignored, nullptr);
    EXPECT_EQ(std::vector<uint16_t>(ignored->m_pImage, ignored->m_pImage + w * h * 3), plain);

    ExposureServices::SetDarkFrame(dark.data(), w, h);
    ExposureServices::SetFlatFrame(flat.data(), w, h);   // uniform: no change of its own
    auto calibrated = Convert(-1.0f, w, h);
    ASSERT_NE(calibrated, nullptr);
    for (int i = 0; i < w * h * 3; ++i) {
        const int px = i / 3, x = px % w, y = px / w;
        // Only the red values of the hot pixel and its four direct neighbours may change. For i =
        // 381, px is 127, x is 7 and y is 5, the centre of the cross. Elsewhere the result must
        // equal the plain image exactly, so the even dark level of 40 is not subtracted.
        const bool cross = (std::abs(x - 7) + std::abs(y - 5)) <= 1 && i % 3 == 0;
        if (!cross) {
            ASSERT_EQ(calibrated->m_pImage[i], plain[i]) << x << "," << y;
        }
    }
    EXPECT_NE(calibrated->m_pImage[3 * (5 * w + 7)], plain[3 * (5 * w + 7)]);
}

TEST_F(ExposureConvert, BatchExposureNarrowerThan500IsRefused)
{
    // One pixel below the limit in width, while the height is well above 500, so the width alone
    // must cause the refusal.
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, 499, 800);
    CExposureBatch batch;
    // The path names a file that was never written; SetSource accepts it with the bitmap, so the
    // refusal comes from Convert.
    ASSERT_TRUE(batch.SetSource(PathOf("batch.tif"), bmp));
    EXPECT_FALSE(batch.Convert(bmp, -1.0f));
    FreeImage_Unload(bmp);
}
