/*
 * Runs the converters between FreeImage bitmaps and packed RGB buffers on small bitmaps with
 * computed samples, and checks the message handler by capturing the process output. A typical test
 * fills scanlines, often sends the bitmap through a real file, converts it, unloads it and
 * compares. FreeImage counts scanlines from the bottom while the RGB buffers start with the top
 * row, so expected values use s = h - 1 - r. The float tests set the global gamma before they
 * convert, since the result depends on it.
 */
#include "engine/imaging/mp_freeimage.h"
#include "engine/runtime/mp_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

typedef std::vector<unsigned short> Image;

// Writes the bitmap to a real file, unloads it and loads the file back.
FIBITMAP* RoundTrip(FIBITMAP* bmp, FREE_IMAGE_FORMAT fif, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    EXPECT_TRUE(FreeImage_Save(fif, bmp, name.constData(), 0)) << name.constData();
    // Takes over bmp: the argument is dead after this call, and the caller has to unload the
    // returned bitmap instead.
    FreeImage_Unload(bmp);
    FIBITMAP* loaded = FreeImage_Load(fif, name.constData(), 0);
    // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
    // in a function that returns a pointer.
    EXPECT_NE(loaded, nullptr) << name.constData();
    return loaded;
}

class FreeImageConversion : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(6, 0, 0);
        ASSERT_TRUE(dir.isValid());
    }
    QString File(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// Image row r of a w x h picture; scanline h - 1 - r of the bitmap.
TEST_F(FreeImageConversion, EightBitBgrAndBgraAreShifted)
{
    const int w = 5, h = 3;
    for (int bpp : {24, 32}) {
        FIBITMAP* bmp = FreeImage_Allocate(w, h, bpp);
        const int step = bpp / 8;
        for (int s = 0; s < h; ++s) {
            BYTE* line = FreeImage_GetScanLine(bmp, s);
            for (int x = 0; x < w; ++x, line += step) {
                line[FI_RGBA_BLUE] = BYTE(10 + x);
                line[FI_RGBA_GREEN] = BYTE(20 + s);
                line[FI_RGBA_RED] = BYTE(s == h - 1 ? 255 : 30);
                if (bpp == 32)
                    line[FI_RGBA_ALPHA] = 77;
            }
        }
        bmp = RoundTrip(bmp, FIF_PNG, File(bpp == 24 ? "rgb8.png" : "rgba8.png"));
        ASSERT_EQ(FreeImage_GetBPP(bmp), unsigned(bpp));
        // Expected samples are multiples of 256, so a leftover 1 marks a sample the converter did
        // not write.
        Image out(size_t(w) * h * 3, 1);
        MP_MT_ConvertFIBitmap8ToRGB48(w, h, bmp, FreeImage_GetPitch(bmp), out.data());
        FreeImage_Unload(bmp);
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) {
                const unsigned short* p = &out[(size_t(r) * w + x) * 3];
                // Row 0 is scanline 2: its first pixel has red 255 << 8 = 65280, green 22 << 8 =
                // 5632 and blue 10 << 8 = 2560. The alpha 77 must show up nowhere.
                const int s = h - 1 - r;
                EXPECT_EQ(p[0], (s == h - 1 ? 255 : 30) << 8) << bpp;
                EXPECT_EQ(p[1], (20 + s) << 8) << bpp;
                EXPECT_EQ(p[2], (10 + x) << 8) << bpp;
            }
        // the top row is the last scanline: 255 becomes 65280, not 65535
        EXPECT_EQ(out[0], 65280);
    }
}

TEST_F(FreeImageConversion, EightBitPixelFromTheEdgeCase)
{
    FIBITMAP* bmp = FreeImage_Allocate(1, 1, 24);
    BYTE* p = FreeImage_GetScanLine(bmp, 0);
    p[0] = 10;  // B
    p[1] = 20;  // G
    p[2] = 30;  // R
    bmp = RoundTrip(bmp, FIF_BMP, File("one.bmp"));
    Image out(3);
    MP_MT_ConvertFIBitmap8ToRGB48(1, 1, bmp, FreeImage_GetPitch(bmp), out.data());
    FreeImage_Unload(bmp);
    // 30 * 256, 20 * 256 and 10 * 256: the bitmap's B, G, R bytes come out as R, G, B.
    EXPECT_EQ(out, (Image{7680, 5120, 2560}));
}

TEST_F(FreeImageConversion, EightBitGreyUsesItsPalette)
{
    const int w = 4, h = 2;
    FIBITMAP* bmp = FreeImage_Allocate(w, h, 8);  // grey ramp palette
    for (int s = 0; s < h; ++s) {
        BYTE* line = FreeImage_GetScanLine(bmp, s);
        // The largest index is 100 + 150 = 250, so none wraps in a BYTE. On a grey ramp index and
        // grey level are equal, which makes the index the expected value before the shift.
        for (int x = 0; x < w; ++x)
            line[x] = BYTE(s * 100 + x * 50);
    }
    bmp = RoundTrip(bmp, FIF_PNG, File("grey8.png"));
    ASSERT_EQ(FreeImage_GetBPP(bmp), 8u);
    Image out(size_t(w) * h * 3, 1);
    MP_MT_ConvertFIBitmap8ToRGB48(w, h, bmp, FreeImage_GetPitch(bmp), out.data());
    FreeImage_Unload(bmp);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(out[(size_t(r) * w + x) * 3 + c], ((h - 1 - r) * 100 + x * 50) << 8);
}

TEST_F(FreeImageConversion, SixteenBitTypesAreCopied)
{
    const int w = 6, h = 4;
    struct Case { FREE_IMAGE_TYPE type; int channels; const char* file; };
    const Case cases[] = {{FIT_RGB16, 3, "rgb16.png"}, {FIT_RGBA16, 4, "rgba16.png"}, {FIT_UINT16, 1, "grey16.png"}};
    for (const Case& c : cases) {
        FIBITMAP* bmp = FreeImage_AllocateT(c.type, w, h);
        for (int s = 0; s < h; ++s) {
            unsigned short* line = reinterpret_cast<unsigned short*>(FreeImage_GetScanLine(bmp, s));
            // The samples of a bitmap are distinct and above zero, and the largest, 30000 + 5000 +
            // 21 + 1 = 35022, fits 16 bits. A swapped row, column or channel therefore changes the
            // value, and a sample left at the buffer's 0 is noticed.
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < c.channels; ++k)
                    line[x * c.channels + k] = static_cast<unsigned short>(s * 10000 + x * 1000 + k * 7 + 1);
        }
        bmp = RoundTrip(bmp, FIF_PNG, File(c.file));
        ASSERT_EQ(FreeImage_GetImageType(bmp), c.type) << c.file;
        Image out(size_t(w) * h * 3, 0);
        MP_MT_CopyFIBitmapRGB16(w, h, bmp, FreeImage_GetPitch(bmp), out.data());
        FreeImage_Unload(bmp);
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    const int s = h - 1 - r;
                    // Grey is repeated in the three output channels; of RGBA the fourth is
                    // dropped.
                    const int channel = c.channels == 1 ? 0 : k;
                    EXPECT_EQ(out[(size_t(r) * w + x) * 3 + k], s * 10000 + x * 1000 + channel * 7 + 1) << c.file;
                }
    }
}

// values runs in scanline order, bottom row first, and must hold w * h * cpp floats, where cpp is
// the channel count of the type. The caller owns the result.
FIBITMAP* FloatBitmap(FREE_IMAGE_TYPE type, int w, int h, const std::vector<float>& values)
{
    FIBITMAP* bmp = FreeImage_AllocateT(type, w, h);
    const int cpp = type == FIT_RGBF ? 3 : (type == FIT_RGBAF ? 4 : 1);
    for (int s = 0; s < h; ++s) {
        float* line = reinterpret_cast<float*>(FreeImage_GetScanLine(bmp, s));
        for (int i = 0; i < w * cpp; ++i)
            line[i] = values[size_t(s) * w * cpp + i];
    }
    return bmp;
}

TEST_F(FreeImageConversion, FloatReaderStretchesToItsRange)
{
    MP_UI_SetGamma(1.0f);
    // scanline 0 (bottom row): 0, 0.5, 1 in R, G, B; scanline 1: 0.25
    const std::vector<float> v = {0.0f, 0.5f, 1.0f, 0.25f, 0.25f, 0.25f};
    FIBITMAP* bmp = RoundTrip(FloatBitmap(FIT_RGBF, 1, 2, v), FIF_TIFF, File("rgbf.tif"));
    ASSERT_EQ(FreeImage_GetImageType(bmp), FIT_RGBF);
    Image out(6, 1);
    MP_MT_ConvertFIBitmapRGBFToRGB48(1, 2, bmp, FreeImage_GetPitch(bmp), out.data());
    FreeImage_Unload(bmp);
    // The range is 0 to 1, so a value is scaled by 65535 and truncated: 0.25 gives 16383.75,
    // stored as 16383, and 0.5 gives 32767. Scanline 1 comes first, being the top row.
    EXPECT_EQ(out, (Image{16383, 16383, 16383, 0, 32767, 65535}));
}

TEST_F(FreeImageConversion, FloatReaderCompressesWideRanges)
{
    MP_UI_SetGamma(1.0f);
    const std::vector<float> v = {0.0f, 1001.0f, 500.5f};
    FIBITMAP* bmp = FloatBitmap(FIT_RGBF, 1, 1, v);
    Image out(3);
    MP_MT_ConvertFIBitmapRGBFToRGB48(1, 1, bmp, FreeImage_GetPitch(bmp), out.data());
    FreeImage_Unload(bmp);
    // A range this wide is not stretched linearly: the normalised value is raised to e. 500.5 /
    // 1001 = 0.5 becomes about 0.798, or 52282, where a linear stretch would give 32767. The ends
    // 0 and 1 stay put under a positive power.
    const double e = 1.0 / (1.0 + std::log(std::log(1001.0) + 1.0));  // about 0.326
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 65535);
    EXPECT_NEAR(out[2], std::pow(0.5, e) * 65535.0, 2.0);
}

TEST_F(FreeImageConversion, FloatReaderMapsNegativeAndNonFiniteValuesToZero)
{
    MP_UI_SetGamma(1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The infinity has to drop out before the range is taken. Counted as the maximum, it would
    // press the finite values to 0 instead of leaving 0.5 and 1 at 32767 and 65535.
    const std::vector<float> v = {nan, inf, -inf, -3.0f, 0.5f, 1.0f};
    FIBITMAP* bmp = RoundTrip(FloatBitmap(FIT_RGBF, 2, 1, v), FIF_TIFF, File("broken.tif"));
    Image out(6, 1);
    MP_MT_ConvertFIBitmapRGBFToRGB48(2, 1, bmp, FreeImage_GetPitch(bmp), out.data());
    // line points into the bitmap's own pixels, so it is read before the unload. The reader writes
    // to its source here: after a conversion the caller no longer finds the broken values.
    const float* line = reinterpret_cast<const float*>(FreeImage_GetScanLine(bmp, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(line[i], 0.0f) << i;  // repaired in the bitmap itself
    FreeImage_Unload(bmp);
    EXPECT_EQ(out, (Image{0, 0, 0, 0, 32767, 65535}));
}

// The stretch starts at the bitmap's own darkest value, however high it lies.
TEST_F(FreeImageConversion, FloatReaderStretchesFromItsOwnMinimum)
{
    MP_UI_SetGamma(1.0f);
    FIBITMAP* bmp = FloatBitmap(FIT_FLOAT, 2, 1, {2e8f, 3e8f});
    Image out(6, 1);
    MP_MT_ConvertFIBitmapRGBFToRGB48(2, 1, bmp, FreeImage_GetPitch(bmp), out.data());
    FreeImage_Unload(bmp);
    // (2e8 - 2e8) / 1e8 = 0 and (3e8 - 2e8) / 1e8 = 1, so the ends reach 0 and 65535, each
    // repeated in three channels.
    EXPECT_EQ(out, (Image{0, 0, 0, 65535, 65535, 65535}));
}

// Width, height and pitch beyond the bitmap are refused by every converter:
// nothing is read past the bitmap, nothing written to buffer or bitmap.
TEST_F(FreeImageConversion, SizesBeyondTheBitmapAreRefused)
{
    const int w = 8, h = 6;
    struct Case
    {
        const char* what;
        int width, height, pitchDelta;  // pitch = bitmap pitch + delta
        bool pitchNegative;
    };
    // An entry spoils one argument and keeps the others correct, so a missing check cannot hide
    // behind another. INT_MAX times three channels does not fit an int, so size arithmetic in int
    // would overflow there.
    const Case cases[] = {
        {"one column more", w + 1, h, 0, false},  {"one row more", w, h + 1, 0, false},
        {"INT_MAX rows", w, INT_MAX, 0, false},   {"INT_MAX columns", INT_MAX, h, 0, false},
        {"pitch too large", w, h, 64, false},     {"pitch too small", w, h, -1000, false},
        {"negative pitch", w, h, 0, true},        {"no rows", w, 0, 0, false},
        {"negative width", -1, h, 0, false},
    };
    struct Bitmap
    {
        FREE_IMAGE_TYPE type;
        int bpp;
    };
    const Bitmap bitmaps[] = {{FIT_RGB16, 48}, {FIT_BITMAP, 24}, {FIT_RGBF, 96}, {FIT_RGBAF, 128}};
    for (const Bitmap& b : bitmaps) {
        FIBITMAP* bmp = FreeImage_AllocateT(b.type, w, h, b.bpp);
        ASSERT_NE(bmp, nullptr);
        const size_t bytes = size_t(FreeImage_GetPitch(bmp)) * h;
        std::memset(FreeImage_GetBits(bmp), 0x3C, bytes);
        // The copy spans pitch * h bytes, row padding included, so a write past the last pixel of
        // a scanline is seen too.
        const std::vector<BYTE> before(FreeImage_GetBits(bmp), FreeImage_GetBits(bmp) + bytes);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", bpp " + std::to_string(b.bpp));
            const int pitch = c.pitchNegative ? -int(FreeImage_GetPitch(bmp))
                                              : int(FreeImage_GetPitch(bmp)) + c.pitchDelta;
            // room for the claimed rows, capped: nothing may be written at all
            const size_t room = size_t(std::min(std::max(c.width, 1), 64)) * std::min(std::max(c.height, 1), 64) * 3;
            // For INT_MAX rows and 8 columns this is 8 * 64 * 3 = 1536 samples.
            Image out(room, 0x1234);
            const std::vector<unsigned short> src(room, 0x4321);
            const std::vector<float> srcF(room, 0.5f);
            // the 8-bit reader and the writers take no pitch
            const bool pitchCase = c.pitchDelta != 0 || c.pitchNegative;
            switch (b.type) {
            case FIT_RGB16: MP_MT_CopyFIBitmapRGB16(c.width, c.height, bmp, pitch, out.data()); break;
            case FIT_BITMAP:
                if (!pitchCase)
                    MP_MT_ConvertFIBitmap8ToRGB48(c.width, c.height, bmp, pitch, out.data());
                break;
            // FIT_RGBF and FIT_RGBAF both land here and try the reader and the two writers. A
            // writer that ran would change the bitmap, which is compared byte for byte below.
            default:
                MP_MT_ConvertFIBitmapRGBFToRGB48(c.width, c.height, bmp, pitch, out.data());
                if (!pitchCase) {
                    MP_MT_ConvertRGB48ToFIBitmapRGBF(c.width, c.height, bmp, src.data());
                    MP_MT_ConvertFloatRGBToFIBitmapRGBF(c.width, c.height, bmp, srcF.data());
                }
                break;
            }
            EXPECT_EQ(out, Image(room, 0x1234));
            EXPECT_TRUE(std::equal(before.begin(), before.end(), FreeImage_GetBits(bmp)));
        }
        FreeImage_Unload(bmp);
    }
}

TEST_F(FreeImageConversion, FloatReaderUniformAndGreyBitmaps)
{
    MP_UI_SetGamma(2.2f);
    FIBITMAP* bmp = FloatBitmap(FIT_RGBF, 2, 1, std::vector<float>(6, 0.7f));
    Image out(6, 1);
    MP_MT_ConvertFIBitmapRGBFToRGB48(2, 1, bmp, FreeImage_GetPitch(bmp), out.data());
    FreeImage_Unload(bmp);
    // Minimum and maximum are equal, so there is no range to divide by; the result is black, and
    // gamma 2.2 does not change that.
    EXPECT_EQ(out, Image(6, 0));

    MP_UI_SetGamma(1.0f);
    bmp = RoundTrip(FloatBitmap(FIT_FLOAT, 2, 1, {0.0f, 1.0f}), FIF_TIFF, File("greyf.tif"));
    ASSERT_EQ(FreeImage_GetImageType(bmp), FIT_FLOAT);
    MP_MT_ConvertFIBitmapRGBFToRGB48(2, 1, bmp, FreeImage_GetPitch(bmp), out.data());
    FreeImage_Unload(bmp);
    EXPECT_EQ(out, (Image{0, 0, 0, 65535, 65535, 65535}));

    bmp = FloatBitmap(FIT_RGBAF, 1, 1, {0.0f, 0.5f, 1.0f, 9.0f});  // alpha takes no part
    MP_MT_ConvertFIBitmapRGBFToRGB48(1, 1, bmp, FreeImage_GetPitch(bmp), out.data());
    FreeImage_Unload(bmp);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 32767);
    // If the alpha 9 counted for the maximum, blue would be 65535 / 9 = 7281.
    EXPECT_EQ(out[2], 65535);
}

TEST_F(FreeImageConversion, WritersPutRowZeroIntoTheLastScanline)
{
    MP_UI_SetGamma(1.0f);
    const int w = 3, h = 2;
    const Image src = {0, 32768, 65535, 100, 200, 300, 400, 500, 600,
                       65535, 0, 1, 2, 3, 4, 5, 6, 7};
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGBF, w, h);
    MP_MT_ConvertRGB48ToFIBitmapRGBF(w, h, bmp, src.data());
    bmp = RoundTrip(bmp, FIF_TIFF, File("written.tif"));
    for (int r = 0; r < h; ++r) {
        const float* line = reinterpret_cast<const float*>(FreeImage_GetScanLine(bmp, h - 1 - r));
        for (int i = 0; i < w * 3; ++i)
            EXPECT_NEAR(line[i], src[size_t(r) * w * 3 + i] / 65535.0, 1e-6);
    }
    FreeImage_Unload(bmp);

    MP_UI_SetGamma(2.0f);
    const std::vector<float> f = {0.5f, 1.0f, 0.0f, 0.25f, 0.1f, 0.9f};
    bmp = FreeImage_AllocateT(FIT_RGBF, 1, 2);
    MP_MT_ConvertFloatRGBToFIBitmapRGBF(1, 2, bmp, f.data());
    // Scanline 1 is the picture's top row and holds the first three floats. With gamma 2 the
    // writer squares: 0.5 becomes 0.25 here, and the 0.25 that starts the second row becomes
    // 0.0625 in scanline 0.
    const float* bottom = reinterpret_cast<const float*>(FreeImage_GetScanLine(bmp, 1));
    EXPECT_FLOAT_EQ(bottom[0], 0.25f);
    EXPECT_FLOAT_EQ(bottom[1], 1.0f);
    const float* top = reinterpret_cast<const float*>(FreeImage_GetScanLine(bmp, 0));
    EXPECT_FLOAT_EQ(top[0], 0.0625f);
    FreeImage_Unload(bmp);
}

TEST_F(FreeImageConversion, ReadersAndWritersIgnoreOtherTypes)
{
    // The calls get a bitmap of a type they do not handle, with matching sizes, so the type alone
    // has to stop them before they write.
    Image out(12, 9);
    FIBITMAP* rgb16 = FreeImage_AllocateT(FIT_RGB16, 2, 2);
    FIBITMAP* bmp24 = FreeImage_Allocate(2, 2, 24);
    MP_MT_ConvertFIBitmapRGBFToRGB48(2, 2, rgb16, FreeImage_GetPitch(rgb16), out.data());
    MP_MT_ConvertFIBitmap8ToRGB48(2, 2, rgb16, FreeImage_GetPitch(rgb16), out.data());
    MP_MT_CopyFIBitmapRGB16(2, 2, bmp24, FreeImage_GetPitch(bmp24), out.data());
    EXPECT_EQ(out, Image(12, 9));
    MP_MT_ConvertRGB48ToFIBitmapRGBF(2, 2, bmp24, out.data());  // no float bitmap: nothing
    FreeImage_Unload(rgb16);
    FreeImage_Unload(bmp24);
}

} // namespace

namespace {

// Everything the process writes to its standard output and error while fn runs.
template <class F>
std::string CaptureOutput(F fn)
{
    // Text buffered earlier goes to the real streams first; otherwise it would end up in the
    // capture.
    std::fflush(stdout);
    std::fflush(stderr);
    std::FILE* tmp = std::tmpfile();
    // The copies of the two descriptors are the way back. Redirecting at descriptor level also
    // catches what a C library prints by itself. fn has to return normally, since the restore
    // comes after it.
    const int out = dup(1), err = dup(2);
    dup2(fileno(tmp), 1);
    dup2(fileno(tmp), 2);
    fn();
    // Flushed while the file is still in place, or the tail of fn's output would go to the real
    // streams and be missing from the result.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    std::string text;
    // The duplicated descriptors share one file position, which stands at the end of the text
    // after writing.
    std::rewind(tmp);
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof(buf), tmp)) > 0)
        text.append(buf, n);
    std::fclose(tmp);
    return text;
}

// Reading a 16-bit TIFF makes libtiff complain about every metadata tag
// FreeImage asks for; with the handler that noise is gone while a real
// error (a file that is no TIFF) still comes through as a TIFF message.
TEST_F(FreeImageConversion, MessagesDropTheTagNoiseAndKeepRealErrors)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, 8, 4);
    const QByteArray good = QFile::encodeName(File("frame.tif"));
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, bmp, good.constData(), TIFF_NONE));
    FreeImage_Unload(bmp);
    QFile bad(File("broken.tif"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("II*\0this is not a picture");
    bad.close();
    const QByteArray badName = QFile::encodeName(bad.fileName());

    auto readBoth = [&] {
        FIBITMAP* a = FreeImage_Load(FIF_TIFF, good.constData(), 0);
        EXPECT_NE(a, nullptr);
        FreeImage_Unload(a);
        FIBITMAP* b = FreeImage_Load(FIF_TIFF, badName.constData(), 0);
        EXPECT_EQ(b, nullptr);
        if (b)
            FreeImage_Unload(b);
    };
    // without the handler libtiff prints the noise itself (the case to mend)
    const std::string before = CaptureOutput(readBoth);
    EXPECT_NE(before.find("unknown tag"), std::string::npos) << before;

    // The run without the handler has to come first, as nothing here removes it again.
    MP_InstallFreeImageMessageHandler();
    const std::string after = CaptureOutput(readBoth);
    EXPECT_EQ(after.find("unknown tag"), std::string::npos) << after;
    EXPECT_NE(after.find("\n*** TIFF Format\n"), std::string::npos) << after;
    EXPECT_NE(after.find(" ***\n"), std::string::npos) << after;

    // the callback itself: format line only for a known format
    const std::string direct = CaptureOutput([] {
        FreeImageOutputMessage(FIF_PNG, "real trouble");
        FreeImageOutputMessage(FIF_UNKNOWN, "no format");
        FreeImageOutputMessage(FIF_TIFF, "TIFFFieldWithTag: Internal error, unknown tag 0x829a.");
    });
    // Three calls give two messages: the tag complaint adds nothing, and FIF_UNKNOWN leaves out
    // the format line but keeps the stars around the text.
    EXPECT_EQ(direct, "\n*** PNG Format\nreal trouble\n ***\n\n*** no format\n ***\n");
}

} // namespace
