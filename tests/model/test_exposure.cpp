/*
 * Checks how exposures are loaded from TIFFs written on the spot, reloaded, re-exposed and
 * refused. Pixels come from a formula, so a test recomputes what a buffer should hold at a
 * position instead of keeping reference images. LoadExposure takes the path write, decode,
 * SetSource, Prepare; ReExpose runs the engine's operator alone and supplies the pixels that
 * Regenerate and SetExposureValue are compared with. Preview mode, the armed allocation failure
 * and the display buffer are state shared by the process, so the fixture sets or resets the first
 * two around each test and the buffer tests look at the exposure count first.
 */
#include "model/exposure.h"
#include "tests/support/decoded_file.h"
#include "model/exposure_services.h"

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "engine/operators/mp_params.h"

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <climits>
#include <memory>
#include <vector>

namespace {

// Pixel (x, y) of the test pictures, top-down, per channel.
uint16_t TestValue(int x, int y, int c, int seed)
{
    // The sum wraps to 16 bits: x 499, y 299, channel 2, seed 1 gives 405433, stored as 12217.
    // Another seed shifts the values by a multiple of 7919, so two files of one size differ at
    // each pixel.
    return uint16_t((x * 131 + y * 977 + c * 20011 + seed * 7919) & 0xFFFF);
}

// Writes a 16-bit RGB TIFF whose values come from TestValue.
bool WriteTiff(const QString& path, int w, int h, int seed)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        // FreeImage keeps the bottom row first, while TestValue counts from the top, so row y goes
        // to scan line h - 1 - y. Without the flip the loaded image would be compared upside down.
        FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            line[x].red = TestValue(x, y, 0, seed);
            line[x].green = TestValue(x, y, 1, seed);
            line[x].blue = TestValue(x, y, 2, seed);
        }
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok;
}

// Writes a grey 8-bit TIFF whose header claims w x h pixels (one byte of data).
bool WriteTiffHeader(const QString& path, uint32_t w, uint32_t h)
{
    // The length is given because the fourth byte is a NUL, which a plain C string would end at.
    // "II" declares little-endian order, which u16 and u32 then write.
    QByteArray d("II*\0", 4);
    auto u16 = [&d](uint32_t v) { d.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    // Offset of the pixel byte: 8 bytes of header, 2 for the entry count, 9 entries of 12 bytes
    // and 4 for the next directory's offset make 122. The entry count must match the rows of the
    // table below, or tag 273 points to the wrong place.
    const uint32_t entries = 9, data = 8 + 2 + entries * 12 + 4;
    u32(8);
    u16(entries);
    // Tag, type and value, in the ascending tag order TIFF requires. Width, height and rows per
    // strip are the claimed ones, while the strip's byte count stays 1, so a huge picture costs a
    // file of 123 bytes.
    const uint32_t tags[][3] = {{256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                                {273, 4, data}, {277, 3, 1}, {278, 4, h}, {279, 4, 1}};
    for (const auto& t : tags) {
        u16(t[0]);
        u16(t[1]);
        // One value per entry. A 16-bit value (type 3) may be written with u32 as well, since in
        // little-endian order it lands in the first two bytes of the field and the rest is zero.
        u32(1);
        u32(t[2]);
    }
    // A next directory at offset 0 ends the chain.
    u32(0);
    d.append('\0');
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(d) == d.size();
}

FIBITMAP* Load(const QString& path)
{
    return TestSupport::LoadDecoded(FIF_TIFF, QFile::encodeName(path).constData(), 0);
}

// A null buffer gives an empty vector, so comparing a missing buffer with expected pixels fails as
// a size difference instead of reading through null.
std::vector<uint16_t> Copy(const uint16_t* p, size_t n)
{
    return p ? std::vector<uint16_t>(p, p + n) : std::vector<uint16_t>();
}

std::vector<int16_t> Copy(const int16_t* p, size_t n)
{
    return p ? std::vector<int16_t>(p, p + n) : std::vector<int16_t>();
}

// The re-exposure operator run on its own: its result code and the image it
// makes from a copy of src (from value `from` to value `to`).
struct ReExposed
{
    int code;
    std::vector<uint16_t> pixels;
};
// The weights stay zero unless lumWeights is set. Tests of Regenerate set it and tests of
// SetExposureValue do not; the expected pixels are those of the operator called in the same way.
ReExposed ReExpose(const uint16_t* src, int w, int h, float from, float to, bool lumWeights)
{
    MP_Params params{};
    if (lumWeights)
        MP_GetLuminanceWeights(&params.lumr, &params.lumg, &params.lumb);
    params.p[0][0] = from;
    params.p[1][0] = to;
    ReExposed r{0, Copy(src, size_t(w) * h * 3)};
    // Input and output are separate copies, so the operator cannot read back what it has just
    // written, and the exposure's own buffer stays as it was for the call under test.
    std::vector<uint16_t> in = r.pixels;
    r.code = MP_ExecuteKernelCPU("MP_calcPixelReExposePicture", w, h, in.data(), r.pixels.data(),
                                 6, 6, &params, -1, 0.0f, 0.0f);
    return r;
}

// GoogleTest builds a new fixture for each test, so each has its own folder and names such as
// master.tif can be used again.
class Exposure : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }

    void SetUp() override
    {
        // Tests start at full size; those that need the preview switch the mode themselves after
        // this.
        MP_InitSettings(8, 0, 0);
        ExposureServices::SetPreviewMode(false);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // A test left early by a failed ASSERT may still have an allocation failure armed.
        // Disarming it here keeps the failure from hitting the next test.
        MP_SetAllocFailAt(0);
        ExposureServices::SetPreviewMode(true);
    }

    QString PathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // An exposure prepared from a freshly written file, as the series loads it.
    std::unique_ptr<CExposure> LoadExposure(const QString& path, int w, int h, int seed)
    {
        // A failure in writing, SetSource or Prepare comes back as null, so callers assert the
        // pointer before they use it.
        if (!WriteTiff(path, w, h, seed))
            return nullptr;
        auto e = std::make_unique<CExposure>();
        FIBITMAP* bmp = Load(path);
        if (!e->SetSource(path, bmp) || !e->Prepare(bmp, -1.0f))
            return nullptr;
        return e;
    }

    QTemporaryDir m_dir;
};

TEST_F(Exposure, PrepareConvertsTheFileIntoFullAndPreviewBuffers)
{
    // 500 x 300 is 150000 pixels, above the 0.1 megapixels set here, so the preview has to come
    // out smaller than the image.
    MP_UI_SetPreviewMegapixels(0.1f);
    const int w = 500, h = 300;
    auto e = LoadExposure(PathOf("frame_01.tif"), w, h, 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->m_iWidth, w);
    EXPECT_EQ(e->m_iHeight, h);
    EXPECT_EQ(e->GetFileName(), QStringLiteral("frame_01.tif"));
    EXPECT_EQ(e->GetFilePath(), PathOf("frame_01.tif"));

    float pw = 0, ph = 0;
    MP_CalcPreviewSize(w, h, 0.1f, &pw, &ph, nullptr);
    EXPECT_EQ(e->m_iPreviewWidth, int(pw));
    EXPECT_EQ(e->m_iPreviewHeight, int(ph));
    EXPECT_LT(e->m_iPreviewWidth, w);

    // Mismatches are counted and checked once; an expectation for each of the 450000 values could
    // flood the output.
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                wrong += e->m_pImage[(size_t(y) * w + x) * 3 + c] != TestValue(x, y, c, 1);
    EXPECT_EQ(wrong, 0);

    const int n = e->m_iPreviewWidth * e->m_iPreviewHeight;
    EXPECT_EQ(Copy(e->m_pManualWeight, size_t(w) * h), std::vector<int16_t>(size_t(w) * h, 0));
    EXPECT_EQ(Copy(e->m_pManualWeightPreview, n), std::vector<int16_t>(n, 0));
    EXPECT_NE(e->m_pWeight, nullptr);
    EXPECT_NE(e->m_pWeightPreview, nullptr);
    EXPECT_GT(e->m_fAvgLuminance, 0.0f);
    // At least, not exactly: the display buffer is shared and may already be larger. Here 4 bytes
    // a pixel ask for 600000.
    EXPECT_GE(IExposure::DisplayBufferSize(), size_t(4) * w * h);
}

TEST_F(Exposure, AllocatingAgainKeepsTheManualMaps)
{
    auto e = LoadExposure(PathOf("a.tif"), 64, 48, 2);
    ASSERT_TRUE(e);
    const size_t n = 64 * 48, np = size_t(e->m_iPreviewWidth) * e->m_iPreviewHeight;
    // Even places get 3000 and odd ones -1200. The last index, 3071, is odd, so the two checks
    // below see both values, at both ends of the map.
    for (size_t i = 0; i < n; ++i)
        e->m_pManualWeight[i] = int16_t(i % 2 ? -1200 : 3000);
    for (size_t i = 0; i < np; ++i)
        e->m_pManualWeightPreview[i] = int16_t(-77);
    // The address is kept too: an equal pointer afterwards shows that the map was kept in place
    // and not made anew and filled again.
    const int16_t* manual = e->m_pManualWeight;

    ASSERT_TRUE(e->Allocate());
    e->ClearWeightMaps();
    EXPECT_EQ(e->m_pManualWeight, manual);
    EXPECT_EQ(e->m_pManualWeight[0], 3000);
    EXPECT_EQ(e->m_pManualWeight[n - 1], -1200);
    EXPECT_EQ(Copy(e->m_pManualWeightPreview, np), std::vector<int16_t>(np, -77));
}

TEST_F(Exposure, ReloadReplacesTheImageAndKeepsThePaintedWeights)
{
    const QString path = PathOf("reload.tif");
    auto e = LoadExposure(path, 40, 30, 3);
    ASSERT_TRUE(e);
    e->m_pManualWeight[5] = 1234;
    // Set to what a synthetic copy would hold, so that the reload has something to reset.
    e->m_bSynthetic = true;
    e->m_fExposureValue = 0.8f;
    ASSERT_TRUE(WriteTiff(path, 40, 30, 4));

    // Without a source the image is read again from the stored path. The value passed, 0.0, is not
    // taken over: the exposure goes back to 0.5.
    ASSERT_TRUE(e->Regenerate(nullptr, 0.0f));
    EXPECT_FALSE(e->m_bSynthetic);
    EXPECT_FLOAT_EQ(e->m_fExposureValue, 0.5f);
    EXPECT_EQ(e->m_pManualWeight[5], 1234);
    // Green of pixel (9, 7), at index 868. The new file's seed 4 gives 59705 there; the old seed 3
    // gave 51786.
    EXPECT_EQ(e->m_pImage[3 * (7 * 40 + 9) + 1], TestValue(9, 7, 1, 4));
}

TEST_F(Exposure, ReloadOfAnotherSizeIsRefusedAndChangesNothing)
{
    const QString path = PathOf("size.tif");
    const int w = 41, h = 29;
    struct Case { int w, h; };
    // One pixel more or less in one direction at a time, so a check of the width alone, or for
    // larger sizes alone, would not pass.
    const Case cases[] = {{w + 1, h}, {w - 1, h}, {w, h + 1}, {w, h - 1}};
    auto e = LoadExposure(path, w, h, 5);
    ASSERT_TRUE(e);
    // Values a fresh load would not leave, so a reload that resets fields before it refuses the
    // file would show.
    e->m_bExifLoaded = true;
    e->m_fExposureValue = 0.7f;
    const int pw = e->m_iPreviewWidth, ph = e->m_iPreviewHeight;
    const auto image = Copy(e->m_pImage, size_t(w) * h * 3);
    const auto preview = Copy(e->m_pPreview, size_t(pw) * ph * 3);
    const uint16_t* imagePtr = e->m_pImage;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteTiff(path, c.w, c.h, 6));
        EXPECT_FALSE(ReloadExposureImage(e.get())) << c.w << "x" << c.h;
        EXPECT_EQ(e->m_iWidth, w);
        EXPECT_EQ(e->m_iHeight, h);
        EXPECT_EQ(e->m_iPreviewWidth, pw);
        EXPECT_EQ(e->m_iPreviewHeight, ph);
        EXPECT_EQ(e->m_pImage, imagePtr);
        EXPECT_EQ(Copy(e->m_pImage, size_t(w) * h * 3), image);
        EXPECT_EQ(Copy(e->m_pPreview, size_t(pw) * ph * 3), preview);
        EXPECT_TRUE(e->m_bExifLoaded);
        EXPECT_FLOAT_EQ(e->m_fExposureValue, 0.7f);
    }
    // A file that is gone is refused like one of another size, and the image held stays.
    QFile::remove(path);
    EXPECT_FALSE(ReloadExposureImage(e.get()));
    EXPECT_EQ(Copy(e->m_pImage, size_t(w) * h * 3), image);
}

TEST_F(Exposure, RegenerateWithoutSourceNeedsAFilePath)
{
    CExposure e;
    // A fresh exposure has neither a source nor a path, so there is nothing to make the image
    // from.
    EXPECT_FALSE(e.Regenerate(nullptr, 0.5f));
    EXPECT_FALSE(ReloadExposureImage(nullptr));
}

// A synthetic copy holds what the re-exposure operator makes of the source;
// when the operator fails, the call fails and the exposure stays empty.
TEST_F(Exposure, SyntheticCopyTakesTheSourceSizeAndExposureValue)
{
    struct Case { float ev; float expected; bool preview; };
    // A negative value ends as 0.5, while 0.0 is a value of its own and is kept. The middle case
    // runs in preview mode, where the preview buffers are compared.
    const Case cases[] = {{-0.3f, 0.5f, false}, {0.8f, 0.8f, true}, {0.0f, 0.0f, false}};
    auto master = LoadExposure(PathOf("master.tif"), 32, 24, 7);
    ASSERT_TRUE(master);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ev);
        ExposureServices::SetPreviewMode(c.preview);
        const int w = c.preview ? master->m_iPreviewWidth : 32;
        const int h = c.preview ? master->m_iPreviewHeight : 24;
        // Worked out before the failure below is armed, since the operator run here makes
        // allocation requests too and would use the failure up.
        const ReExposed want = ReExpose(c.preview ? master->m_pPreview : master->m_pImage, w, h,
                                        0.5f, c.expected, true);
        ASSERT_EQ(want.code, 0);
        // The operator failing (its table is the first request): the exposure stays empty.
        CExposure failed;
        MP_SetAllocFailAt(1);
        EXPECT_FALSE(failed.Regenerate(master.get(), c.ev));
        MP_SetAllocFailAt(0);
        EXPECT_FALSE(failed.m_bSynthetic);
        EXPECT_FLOAT_EQ(failed.m_fExposureValue, 0.5f);
        // -1 is the size of an exposure without an image; a failed call must not leave the
        // source's size behind.
        EXPECT_EQ(failed.m_iWidth, -1);
        EXPECT_EQ(failed.m_iPreviewWidth, -1);
        EXPECT_EQ(failed.m_pImage, nullptr);
        EXPECT_EQ(failed.m_pPreview, nullptr);
        EXPECT_EQ(failed.m_pManualWeight, nullptr);
        CExposure synthetic;
        EXPECT_TRUE(synthetic.Regenerate(master.get(), c.ev));
        EXPECT_TRUE(synthetic.m_bSynthetic);
        EXPECT_FLOAT_EQ(synthetic.m_fExposureValue, c.expected);
        EXPECT_EQ(synthetic.m_bBuiltInPreviewMode, c.preview);
        // The full size is taken over in preview mode as well, though the pixels are then compared
        // in the preview.
        EXPECT_EQ(synthetic.m_iWidth, 32);
        EXPECT_EQ(synthetic.m_iHeight, 24);
        EXPECT_EQ(synthetic.m_iPreviewWidth, master->m_iPreviewWidth);
        EXPECT_NE(synthetic.m_pManualWeight, nullptr);
        EXPECT_EQ(Copy(c.preview ? synthetic.m_pPreview : synthetic.m_pImage, size_t(w) * h * 3),
                  want.pixels);
    }
}

// An exposure that already holds an image keeps it, and its flags, when the
// re-exposure fails.
TEST_F(Exposure, FailedRegenerateLeavesAnExistingExposureAlone)
{
    auto master = LoadExposure(PathOf("master.tif"), 32, 24, 7);
    auto other = LoadExposure(PathOf("other.tif"), 32, 24, 11);
    ASSERT_TRUE(master && other);
    // Neither the 0.5 of a fresh load nor the 0.7 asked for, so both a reset and an early store
    // would be seen.
    other->m_fExposureValue = 0.3f;
    other->m_fAvgLuminance = 0.25f;
    const auto image = Copy(other->m_pImage, size_t(32) * 24 * 3);
    MP_SetAllocFailAt(1);
    EXPECT_FALSE(other->Regenerate(master.get(), 0.7f));
    MP_SetAllocFailAt(0);
    EXPECT_FALSE(other->m_bSynthetic);
    EXPECT_FLOAT_EQ(other->m_fExposureValue, 0.3f);
    EXPECT_FLOAT_EQ(other->m_fAvgLuminance, 0.25f);
    EXPECT_EQ(Copy(other->m_pImage, image.size()), image);
}

TEST_F(Exposure, SyntheticCopyRefusesASourceOfAnotherSize)
{
    auto master = LoadExposure(PathOf("m.tif"), 32, 24, 8);
    auto other = LoadExposure(PathOf("o.tif"), 30, 24, 9);
    ASSERT_TRUE(master && other);
    // 30 x 24 against 32 x 24: an exposure that has a size takes only a source of the same one.
    EXPECT_FALSE(other->Regenerate(master.get(), 0.6f));
    EXPECT_FALSE(other->m_bSynthetic);
    EXPECT_EQ(other->m_iWidth, 30);
}

TEST_F(Exposure, NullBitmapIsRefused)
{
    CExposure e;
    EXPECT_FALSE(e.SetSource(PathOf("missing.tif"), nullptr));
    // The bitmap has to be checked before the path is stored, otherwise a refused exposure would
    // look as if it had a file to reload.
    EXPECT_TRUE(e.m_strFilePath.isEmpty());
    CExposureBatch b;
    EXPECT_FALSE(b.SetSource(PathOf("missing.tif"), nullptr));
    EXPECT_EQ(b.m_iWidth, -1);
}

TEST_F(Exposure, FileNameFromPathAcceptsBothSeparators)
{
    struct Case { const char* path; const char* name; };
    // The last separator of either kind decides, whatever the platform: "a\b/c.jpg" is cut at the
    // slash, "a/b\c.jpg" at the backslash. A path ending in a separator has an empty name.
    const Case cases[] = {
        {"a\\b/c.jpg", "c.jpg"},
        {"a/b\\c.jpg", "c.jpg"},
        {"C:\\Fotos\\Serie 1\\IMG_0001.CR2", "IMG_0001.CR2"},
        {"/home/user/pics/x.tif", "x.tif"},
        {"plain.png", "plain.png"},
        {"folder/", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.name))
            << c.path;
}

TEST_F(Exposure, BatchExposureKeepsOnlyTheMapsOfTheWorkingSize)
{
    const QString path = PathOf("batch.tif");
    ASSERT_TRUE(WriteTiff(path, 600, 520, 10));
    for (bool preview : {true, false}) {
        ExposureServices::SetPreviewMode(preview);
        CExposureBatch b;
        FIBITMAP* bmp = Load(path);
        ASSERT_TRUE(b.SetSource(path, bmp));
        // The preview size is known from SetSource on, before Prepare makes buffers. The file's
        // 312000 pixels have to be scaled down to stay within 100000.
        EXPECT_LE(b.m_iPreviewWidth * b.m_iPreviewHeight, 100000);
        ASSERT_TRUE(b.Prepare(bmp, -1.0f));
        FreeImage_Unload(bmp);   // the batch window owns its bitmaps
        EXPECT_EQ(b.m_pWeight != nullptr, !preview);
        EXPECT_EQ(b.m_pManualWeight != nullptr, !preview);
        EXPECT_EQ(b.m_pWeightPreview != nullptr, preview);
        EXPECT_EQ(b.m_pManualWeightPreview != nullptr, preview);
        EXPECT_EQ(b.m_pImage != nullptr, !preview);
        EXPECT_GT(b.m_fAvgLuminance, 0.0f);
    }
}

TEST_F(Exposure, BatchExposureNarrowerThan500IsRefused)
{
    const QString path = PathOf("narrow.tif");
    // One pixel below the width of 500. With 399200 pixels it holds more than the 600 x 520 file
    // accepted above, so the width is what refuses it. SetSource still takes it; Prepare is the
    // step that fails.
    ASSERT_TRUE(WriteTiff(path, 499, 800, 11));
    CExposureBatch b;
    FIBITMAP* bmp = Load(path);
    ASSERT_TRUE(b.SetSource(path, bmp));
    EXPECT_FALSE(b.Prepare(bmp, -1.0f));
    FreeImage_Unload(bmp);
}

TEST_F(Exposure, DisplayBufferGrowsForLargerImagesAndGoesWithTheLastExposure)
{
    // Counted relative to the start, as exposures held elsewhere in the process would add to it.
    const int before = IExposure::s_iExposureCount;
    {
        auto small = LoadExposure(PathOf("small.tif"), 20, 10, 12);
        auto large = LoadExposure(PathOf("large.tif"), 90, 70, 13);
        ASSERT_TRUE(small && large);
        EXPECT_EQ(IExposure::s_iExposureCount, before + 2);

        // Renderers on several threads, each asking for its own size, write
        // their whole image into the shared buffer.
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < 8; ++i) {
            const int w = 40 + 30 * i, h = 20 + 25 * i;
            threads.emplace_back(QThread::create([w, h] {
                for (int k = 0; k < 20; ++k) {
                    // The lock lives for one round, so threads of different sizes take turns.
                    // While it is held the shared pointer must stay the one it returned; a buffer
                    // replaced by another thread during the fill would be written after its
                    // release.
                    IExposure::CDisplayBufferLock lock(w, h);
                    ASSERT_NE(lock.Data(), nullptr);
                    ASSERT_EQ(IExposure::s_pDisplayBuffer, lock.Data());
                    std::fill(lock.Data(), lock.Data() + size_t(4) * w * h, uint8_t(k));
                }
            }));
        }
        for (auto& t : threads)
            t->start();
        for (auto& t : threads)
            t->wait();
        // The largest request is the last thread's, 250 x 195 pixels or 195000 bytes, far above
        // the 25200 of the larger exposure.
        EXPECT_GE(IExposure::DisplayBufferSize(), size_t(4) * (40 + 30 * 7) * (20 + 25 * 7));

        // Replacing sets the exact size, also downwards: from at least 195000 bytes to 600.
        EXPECT_TRUE(IExposure::ReplaceDisplayBuffer(15, 10));
        EXPECT_EQ(IExposure::DisplayBufferSize(), size_t(4) * 15 * 10);
    }
    EXPECT_EQ(IExposure::s_iExposureCount, before);
    // The buffer goes with the last exposure, so it can be expected gone only if none existed
    // before.
    if (before == 0) {
        EXPECT_EQ(IExposure::s_pDisplayBuffer, nullptr);
        EXPECT_EQ(IExposure::DisplayBufferSize(), 0u);
    }
}

TEST_F(Exposure, LargerSecondExposureDoesNotGrowTheDisplayBuffer)
{
    if (IExposure::s_iExposureCount != 0)
        GTEST_SKIP() << "another exposure holds the display buffer";
    auto first = LoadExposure(PathOf("first.tif"), 20, 10, 14);
    ASSERT_TRUE(first);
    const uint8_t* buffer = IExposure::s_pDisplayBuffer;
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(IExposure::DisplayBufferSize(), size_t(4) * 20 * 10);
    // Its image would need 25200 bytes, but the buffer stays at 800 and at its address: loading a
    // further exposure does not enlarge it, a CDisplayBufferLock of a larger size does.
    auto second = LoadExposure(PathOf("second.tif"), 90, 70, 15);
    ASSERT_TRUE(second);
    EXPECT_EQ(IExposure::s_pDisplayBuffer, buffer);
    EXPECT_EQ(IExposure::DisplayBufferSize(), size_t(4) * 20 * 10);
}

// Re-exposing gives both images what the operator makes of them and stores
// the value; when the operator fails, -1 comes back and nothing changes.
TEST_F(Exposure, SetExposureValueStoresTheValueAndMeasuresTheFullImage)
{
    auto e = LoadExposure(PathOf("ev.tif"), 48, 32, 16);
    ASSERT_TRUE(e);
    const int pw = e->m_iPreviewWidth, ph = e->m_iPreviewHeight;
    // The steps build on each other, 0.5 to 0.7 to 0.2 to 0.5, and each starts from the pixels the
    // one before left.
    for (float ev : {0.7f, 0.2f, 0.5f}) {
        SCOPED_TRACE(ev);
        const float before = e->m_fExposureValue;
        const ReExposed full = ReExpose(e->m_pImage, 48, 32, before, ev, false);
        const ReExposed preview = ReExpose(e->m_pPreview, pw, ph, before, ev, false);
        const auto image = Copy(e->m_pImage, size_t(48) * 32 * 3);
        const auto small = Copy(e->m_pPreview, size_t(pw) * ph * 3);
        // A marker that shows whether a failed call has already stored a new luminance.
        e->m_fAvgLuminance = 0.125f;
        ASSERT_EQ(full.code, 0);
        ASSERT_EQ(preview.code, 0);
        // The operator failing on the preview, then on the full image: nothing changes.
        for (int failAt : {1, 2}) {
            MP_SetAllocFailAt(failAt);
            EXPECT_EQ(e->SetExposureValue(ev), -1.0f);
            MP_SetAllocFailAt(0);
            EXPECT_FLOAT_EQ(e->m_fExposureValue, before);
            EXPECT_FLOAT_EQ(e->m_fAvgLuminance, 0.125f);
            EXPECT_EQ(Copy(e->m_pImage, image.size()), image);
            EXPECT_EQ(Copy(e->m_pPreview, small.size()), small);
        }
        const float got = e->SetExposureValue(ev);
        EXPECT_FLOAT_EQ(e->m_fExposureValue, ev);
        EXPECT_EQ(Copy(e->m_pImage, image.size()), full.pixels);
        EXPECT_EQ(Copy(e->m_pPreview, small.size()), preview.pixels);
        EXPECT_EQ(got, e->m_fAvgLuminance);
        // Compared exactly: the luminance is measured on the full image after the change, not on
        // the preview.
        EXPECT_EQ(got, MP_UI_GetAverageLuminance(48.0f, 32.0f, e->m_pImage));
    }
}

// Sizes whose pixel count wraps in 32 bits or passes the engine's pixel limit
// are refused: no buffer comes out too small.
TEST_F(Exposure, SizesPastThePixelLimitAreRefused)
{
    struct Size { int w, h; };
    // In 32 bits 65536 x 65537 wraps to 65536 and 65536 x 65536 to 0, both of which would pass a
    // check of the wrapped product. 23171 squared is 536895241, just past the limit. INT_MIN x -3
    // has a positive product, so each side's sign has to be checked by itself.
    const Size sizes[] = {{65536, 65537}, {65536, 65536}, {INT_MAX, 2}, {23171, 23171},
                          {-1, 500}, {0, 0}, {INT_MIN, -3}};
    for (const Size& s : sizes) {
        for (bool batch : {false, true}) {
            std::unique_ptr<CExposure> e = batch ? std::make_unique<CExposureBatch>()
                                                 : std::make_unique<CExposure>();
            // Set directly, past SetSource, so that Allocate has to refuse the size itself. The 10
            // x 10 preview is valid and cannot be the reason.
            e->m_iWidth = s.w;
            e->m_iHeight = s.h;
            e->m_iPreviewWidth = 10;
            e->m_iPreviewHeight = 10;
            EXPECT_FALSE(e->Allocate()) << s.w << " x " << s.h;
            EXPECT_EQ(e->m_pImage, nullptr);
        }
        {
            IExposure::CDisplayBufferLock lock(s.w, s.h);
            // A refused size shows as null data, which users of the lock have to check before
            // writing.
            EXPECT_EQ(lock.Data(), nullptr) << s.w << " x " << s.h;
        }
        EXPECT_FALSE(IExposure::ReplaceDisplayBuffer(s.w, s.h)) << s.w << " x " << s.h;
    }

    // A file whose header claims 65536 x 65537 pixels is refused before any
    // buffer is made; the largest square within the limit still passes.
    const QString path = PathOf("huge.tif");
    for (const Size& s : {Size{65536, 65537}, Size{23170, 23170}}) {
        ASSERT_TRUE(WriteTiffHeader(path, s.w, s.h));
        FIBITMAP* header =
            FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), FIF_LOAD_NOPIXELS);
        ASSERT_NE(header, nullptr);
        ASSERT_EQ(int(FreeImage_GetWidth(header)), s.w);
        const bool fits = s.w == 23170;
        CExposure e;
        // 23170 squared is 536848900 and fits. The same header serves both classes and is unloaded
        // once below, as SetSource does not take it over.
        EXPECT_EQ(e.SetSource(path, header), fits);
        CExposureBatch b;
        EXPECT_EQ(b.SetSource(path, header), fits);
        FreeImage_Unload(header);
    }
}

}  // namespace
