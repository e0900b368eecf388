/*
 * Loads real image files, written into a temporary folder, through CExposureSeries::LoadImages and
 * once through CImageLoader directly, and checks pixels, order, progress texts and clean-up.
 * WriteImage produces a ramp whose value at a pixel can be computed, so loaded pixels can be
 * compared with the formula. Memory shortage, user answers and usage counts come from small fake
 * functions installed as hooks and steered by globals. The fixture resets the load hooks before
 * and after a test; batch mode, the count hook and the cancel request are set back by the tests
 * that use them. The last test cancels a load at different steps and expects the series as it was
 * before.
 */
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"
#include "model/image_loader.h"
#include "model/usage_counter.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include "raw_settings_scope.h"
#include "support/progress_recorder.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// 500 is the smallest side a first image may have, so the files are just large enough to be
// accepted.
constexpr int kSeriesLoadW = 600, kSeriesLoadH = 500;

// The order matters: GoodFiles casts i % 3 to this type, and the expected file names follow from
// it.
enum EKind
{
    eJPEG,
    ePNG16,
    eTIFF16
};

// Writes a photograph-like file of w x h: a diagonal ramp scaled by brightness.
bool WriteImage(const QString& path, EKind kind, int w, int h, float brightness)
{
    // PNG and TIFF get 16 bits per channel, JPEG gets 8.
    const bool deep = kind != eJPEG;
    FIBITMAP* bmp = deep ? FreeImage_AllocateT(FIT_RGB16, w, h) : FreeImage_Allocate(w, h, 24);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        // FreeImage counts scan lines from the bottom, so y = 0 is the lowest row of the picture.
        // Tests that read the top-down exposure buffer have to turn the row round.
        BYTE* line = FreeImage_GetScanLine(bmp, y);
        for (int x = 0; x < w; ++x) {
            // At x = 300, y = 250 with brightness 0.5 this gives 0.5 * 550 / 1100 = 0.25, stored
            // as 16383 in a 16-bit file. The limit of 1 keeps a brightness above 1 from
            // overflowing the cast to an integer.
            const float v = std::min(1.0f, brightness * float(x + y) / float(w + h));
            if (deep) {
                FIRGB16* p = reinterpret_cast<FIRGB16*>(line) + x;
                p->red = p->green = p->blue = uint16_t(v * 65535.0f);
            } else {
                // All three channels are equal, so their order in memory does not matter.
                line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = BYTE(v * 255.0f);
            }
        }
    }
    const QByteArray name = QFile::encodeName(path);
    // The result is kept until the bitmap has been freed, so a failed save does not leak it.
    const bool ok = kind == eJPEG    ? FreeImage_Save(FIF_JPEG, bmp, name.constData(), JPEG_QUALITYGOOD)
                    : kind == ePNG16 ? FreeImage_Save(FIF_PNG, bmp, name.constData(), PNG_DEFAULT)
                                     : FreeImage_Save(FIF_TIFF, bmp, name.constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An empty array counts as written, since 0 bytes out of 0 match; the test with the empty PNG
    // needs that. The file is closed when f goes out of scope.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What FakeMemory reports as available; a test sets it before the load.
float g_fAvailableMB = 0.0f;
void FakeMemory(float* total, float* available)
{
    *total = 16000.0f;
    *available = g_fAvailableMB;
}
// Filled by RecordEvent. SetUp does not empty it, so a test that compares it clears it first.
QStringList g_Events;
void RecordEvent(const char* event)
{
    g_Events << QString::fromLatin1(event);
}
// Counts the calls to Answer, so a test can tell that a question was asked once or not at all. In
// g_iAnswer, -1 stands for a closed question and 1 for loading a part of the files.
int g_iQuestions = 0;
int g_iAnswer = -1;
int Answer()
{
    ++g_iQuestions;
    return g_iAnswer;
}

class SeriesLoad : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLuminanceWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
        ExposureServices::SetPreviewMode(false);
        FusionServices::Reset();
        // Removes fakes a test has installed; TearDown does it again so that none stays behind
        // after the last test.
        LoadServices::Reset();
        g_iQuestions = 0;
        g_iAnswer = -1;
    }
    void TearDown() override
    {
        LoadServices::Reset();
        ExposureServices::SetPreviewMode(true);
    }
    QString Path(const QString& name) const { return m_Dir.filePath(name); }
    // n good files cycling through JPEG, 16-bit PNG and 16-bit TIFF.
    VecSExp GoodFiles(int n)
    {
        // Brightness runs in step with the file kind: JPEGs get 0.5, PNGs 0.75 and TIFFs 1.0.
        // Failures are reported with EXPECT because an ASSERT cannot be used in a function that
        // returns a value.
        VecSExp list;
        for (int i = 0; i < n; ++i) {
            const EKind kind = EKind(i % 3);
            const QString name = QStringLiteral("img%1.%2").arg(i).arg(kind == eJPEG ? "jpg" : kind == ePNG16 ? "png" : "tif");
            EXPECT_TRUE(WriteImage(Path(name), kind, kSeriesLoadW, kSeriesLoadH, 0.5f + 0.25f * float(i % 3)));
            list.append(SExp{Path(name)});
        }
        return list;
    }
    QStringList LoadedNames() const
    {
        QStringList names;
        for (const CExposure* e : m_Series.m_vExposures)
            names << e->GetFileName();
        return names;
    }

    // Declared before the series, so the folder is removed after the series has been destroyed.
    QTemporaryDir m_Dir;
    CExposureSeries m_Series;
};

TEST_F(SeriesLoad, GoodFilesOfEveryKindLoadComputeAndChooseTheMiddleMaster)
{
    VecSExp list = GoodFiles(3);
    CProgressRecorder progress({1, 2, 3});
    m_Series.m_strFusionOperator = QStringLiteral("MP_calcPixelFastHDRentropy");
    g_Events.clear();
    LoadServices::SetUsageEvent(RecordEvent);
    m_Series.LoadImages(list);
    // Three images give the event ending in 003, and 600 x 500 = 300000 pixels give the one for
    // sizes up to 1 MP.
    EXPECT_EQ(g_Events, (QStringList{"0173_ImageAmount003", "0151_ImageSizeTo001MP"}));
    // The order is that of the list, even though the files may finish loading in a different one.
    EXPECT_EQ(LoadedNames(), (QStringList{"img0.jpg", "img1.png", "img2.tif"}));
    EXPECT_EQ(m_Series.m_iWidth, kSeriesLoadW);
    EXPECT_EQ(m_Series.m_iHeight, kSeriesLoadH);
    // the 16-bit TIFF's pixels arrive unchanged (rows top-down), whichever thread converted them
    const uint16_t* tif = m_Series.m_vExposures[2]->m_pImage;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSeriesLoadW - 1, 0}, std::pair{17, kSeriesLoadH - 1}, std::pair{300, 250}}) {
        // The TIFF has brightness 1.0, which therefore drops out. The row is turned round: the top
        // left pixel was written at y = 499, so it holds 499 / 1100 * 65535 = 29729. The
        // calculation follows the same order as WriteImage, so rounding gives the same integer.
        const uint16_t want = uint16_t(float(x + (kSeriesLoadH - 1 - y)) / float(kSeriesLoadW + kSeriesLoadH) * 65535.0f);
        EXPECT_EQ(tif[(size_t(y) * kSeriesLoadW + x) * 3 + 1], want) << x << "," << y;
    }
    for (const CExposure* e : m_Series.m_vExposures)
        EXPECT_GT(e->m_fAvgLuminance, 0.1f);
    ASSERT_NE(m_Series.m_pMaster, nullptr);
    EXPECT_EQ(m_Series.m_pMaster->GetFileName(), "img1.png");
    // the first fusion run has made the full-size result
    ASSERT_NE(m_Series.m_pImage, nullptr);
    const uint16_t* r = m_Series.m_pImage;
    // The ramp rises to the right and upwards. The first point has 150 + 374 = 524 of 1100, the
    // second 450 + 124 = 574, so the fused result must be brighter at the second.
    EXPECT_LT(r[(size_t(kSeriesLoadH / 4) * kSeriesLoadW + kSeriesLoadW / 4) * 3], r[(size_t(kSeriesLoadH * 3 / 4) * kSeriesLoadW + kSeriesLoadW * 3 / 4) * 3]);
    EXPECT_TRUE(progress.Contains(QStringLiteral("Berechne HDR-Bild")));
    EXPECT_EQ(m_Series.m_iMemoryReserveCount, 0);
    EXPECT_EQ(g_iQuestions, 0);
    for (const SExp& e : list)
        EXPECT_EQ(e.pBitmap, nullptr);   // every bitmap taken over
}

// With the RAW development window's defaults (the luminance normalisation
// on), a series' files are converted side by side; each must come out as it
// does alone, and the engine settings the normalisation switches must be back
// afterwards.
TEST_F(SeriesLoad, ConversionsSideBySideGiveEveryFileItsOwnBits)
{
    CRawSettingsScope raw;
    raw.S = SRawDevelopmentSettings();
    // Alignment crops the images, but the comparison below needs buffers of the full 600 x 500.
    raw.S.bAlignment = false;
    raw.Publish();
    // Shows that these settings permit converting side by side; without it the test could pass on
    // a load that converts one file after another.
    ASSERT_TRUE(CExposure::ConvertIsSelfContained());
    // No two files share a brightness, so a mix-up between conversions shows as different bytes.
    const float brightness[] = {0.3f, 0.55f, 0.8f, 0.45f, 0.7f};
    VecSExp list;
    for (int i = 0; i < 5; ++i) {
        const QString path = Path(QStringLiteral("f%1.tif").arg(i));
        ASSERT_TRUE(WriteImage(path, eTIFF16, kSeriesLoadW, kSeriesLoadH, brightness[i]));
        list.append(SExp{path});
    }
    // Values other than the 0 set further down are chosen on purpose: if the load put back a fixed
    // 0 instead of the earlier setting, the checks after it would fail.
    MP_UI_SetCalcForceMode(2);
    MP_UI_SetDebugOutput(1);
    m_Series.LoadImages(list);
    EXPECT_EQ(MP_GetCalcForceMode(), 2);
    EXPECT_EQ(MP_GetDebugOutput(), 1);
    MP_UI_SetCalcForceMode(0);
    MP_UI_SetDebugOutput(0);
    ASSERT_EQ(m_Series.m_vExposures.size(), 5);

    // Three channels of 2 bytes make 6 bytes a pixel, 1800000 in all.
    const size_t bytes = size_t(kSeriesLoadW) * kSeriesLoadH * 6;
    int normalised = 0;
    for (int i = 0; i < 5; ++i) {
        CExposureSeries alone;
        // A new entry with nothing but the path, so the file is read again from disk.
        VecSExp one{SExp{list[i].strFilePath}};
        alone.LoadImages(one);
        ASSERT_EQ(alone.m_vExposures.size(), 1);
        const CExposure* a = alone.m_vExposures[0];
        const CExposure* b = m_Series.m_vExposures[i];
        ASSERT_EQ(b->GetFilePath(), list[i].strFilePath);
        EXPECT_EQ(std::memcmp(a->m_pImage, b->m_pImage, bytes), 0) << i;
        EXPECT_EQ(a->m_fAvgLuminance, b->m_fAvgLuminance) << i;
        // the normalisation did something: the ramp's top pixel moved
        const uint16_t raw = uint16_t(float(kSeriesLoadW - 1 + kSeriesLoadH - 1) / float(kSeriesLoadW + kSeriesLoadH) *
                                      brightness[i] * 65535.0f);
        // The top right pixel is the brightest of the ramp. With brightness 0.3 it was written as
        // 1098 / 1100 * 0.3 * 65535, about 19624, and it counts as normalised if it moved by more
        // than 256.
        const size_t top = (size_t(0) * kSeriesLoadW + kSeriesLoadW - 1) * 3 + 1;
        normalised += std::abs(int(b->m_pImage[top]) - int(raw)) > 256;
    }
    // Not all five are demanded, because a file whose brightness hardly needs correcting moves by
    // 256 or less.
    EXPECT_GE(normalised, 3);
}

TEST_F(SeriesLoad, BrokenFilesAmongGoodOnesAreReportedAndLeaveTheRestLoaded)
{
    VecSExp good = GoodFiles(3);
    ASSERT_TRUE(WriteBytes(Path("notes.txt"), "not an image at all"));
    ASSERT_TRUE(WriteBytes(Path("empty.png"), QByteArray()));
    QFile png(good[1].strFilePath);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // The first third keeps the start of a real PNG, so the file is recognised and fails later,
    // while it is being decoded.
    ASSERT_TRUE(WriteBytes(Path("cut.png"), png.read(png.size() / 3)));
    ASSERT_TRUE(WriteBytes(Path("garbage.jpg"), QByteArray(4096, '\x5a')));
    // Broken entries stand between the good ones, so a failure that ended the load or shifted the
    // results would show in the loaded names.
    VecSExp list = {good[0], SExp{Path("notes.txt")}, SExp{Path("empty.png")}, good[1], SExp{Path("cut.png")},
                    SExp{Path("garbage.jpg")}, SExp{QString()}, good[2]};
    CProgressRecorder progress({1, 2, 3});
    m_Series.LoadImages(list);
    EXPECT_EQ(LoadedNames(), (QStringList{"img0.jpg", "img1.png", "img2.tif"}));
    // A file of no image type gets its own text; the other three have an image extension and are
    // reported as not loadable.
    EXPECT_TRUE(progress.Contains(QStringLiteral("notes.txt: Datei ist kein Bild"), 2));
    EXPECT_TRUE(progress.Contains(QStringLiteral("empty.png: Datei konnte nicht geladen werden."), 2));
    EXPECT_TRUE(progress.Contains(QStringLiteral("cut.png: Datei konnte nicht geladen werden."), 2));
    EXPECT_TRUE(progress.Contains(QStringLiteral("garbage.jpg: Datei konnte nicht geladen werden."), 2));
    ASSERT_NE(m_Series.m_pImage, nullptr);
}

TEST_F(SeriesLoad, SkipFractionOfOneHalfLoadsEveryOtherFile)
{
    VecSExp list = GoodFiles(6);
    // twice the memory the load needs is missing
    float need = 0.0f, g = 0.0f;
    int skip = 0;
    // Called with plenty of memory, just to learn the need for six such files.
    EstimateLoadMemory(6, kSeriesLoadW, kSeriesLoadH, 1e9f, &need, &skip, &g);
    // Slightly more than half the need is available, so about every second file has to go: 0, 2
    // and 4 stay, 1, 3 and 5 are skipped.
    g_fAvailableMB = need * 0.5001f;
    LoadServices::SetSystemMemory(FakeMemory);
    LoadServices::SetMemoryQuestion(Answer);
    g_iAnswer = 1;
    m_Series.LoadImages(list);
    // The question comes once for the load, not once per file.
    EXPECT_EQ(g_iQuestions, 1);
    EXPECT_EQ(LoadedNames(), (QStringList{"img0.jpg", "img2.tif", "img4.png"}));

    // the same shortage loads everything when the question is closed
    CExposureSeries other;
    g_iAnswer = -1;
    // The list can be used again, since its paths are kept and the bitmaps were taken over by the
    // first load.
    other.LoadImages(list);
    EXPECT_EQ(other.m_vExposures.size(), 6);
}

int g_iBatchChoice = 0;
int BatchChoice()
{
    return g_iBatchChoice;
}

TEST_F(SeriesLoad, BatchModeTakesTheOptionsChoiceWithoutAQuestion)
{
    VecSExp list = GoodFiles(6);
    float need = 0.0f, g = 0.0f;
    int skip = 0;
    EstimateLoadMemory(6, kSeriesLoadW, kSeriesLoadH, 1e9f, &need, &skip, &g);
    g_fAvailableMB = need * 0.5001f;
    LoadServices::SetSystemMemory(FakeMemory);
    LoadServices::SetMemoryQuestion(Answer);
    // Both hooks are installed, so the final count of 0 questions shows that batch mode chose the
    // options' value over asking.
    LoadServices::SetBatchMemoryChoice(BatchChoice);
    MP_UI_SetBatchMode(1);
    struct SCase
    {
        int choice;
        QStringList names;
    };
    const QStringList all{ "img0.jpg", "img1.png", "img2.tif", "img3.jpg", "img4.png", "img5.tif" };
    // Only choice 1 drops files; the others load all six despite the shortage.
    const SCase cases[] = {
        { 0, all },
        { 1, { "img0.jpg", "img2.tif", "img4.png" } },
        { 2, all },
        { -1, all },  // no current entry: full size
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.choice);
        g_iBatchChoice = c.choice;
        CExposureSeries series;
        series.LoadImages(list);
        QStringList names;
        for (const CExposure* e : series.m_vExposures)
            names << e->GetFileName();
        EXPECT_EQ(names, c.names);
    }
    // The fixture has no call for batch mode, so it is switched off here before other tests run.
    MP_UI_SetBatchMode(0);
    EXPECT_EQ(g_iQuestions, 0);
}

TEST(SeriesLoadArithmetic, MemoryEstimateAndSkippingRule)
{
    float need = 0.0f, g = 0.0f;
    int s = 0;
    // 8 files of one megapixel (1048576 pixels)
    EstimateLoadMemory(8, 1024, 1024, 1e6f, &need, &s, &g);
    // The factor 0.95367431640625 is 1000000 / 1048576. For eight files the sum is 88 + 83.92 +
    // 40, about 211.92.
    EXPECT_FLOAT_EQ(need, 11.0f * 8 + 11.0f * 8 * 0.95367431640625f + 5.0f * 8);
    EXPECT_EQ(s, 0);
    // The quarter is worked out before the call overwrites need. With a quarter available, three
    // quarters of the 8 files have to go, which is 6.
    EstimateLoadMemory(8, 1024, 1024, need * 0.25f, &need, &s, &g);
    EXPECT_EQ(s, 6);
    EXPECT_FLOAT_EQ(g, 6.0f);

    const std::pair<float, std::vector<bool>> cases[] = {
        {0.0f, {false, false, false, false}},
        {0.5f, {false, true, false, true}},
        {0.99f, {false, true, true, true}},
    };
    // The patterns are those of a running sum that skips when it reaches 1 and then gives 1 back.
    // With 0.5 it goes 0.5, 1.0 (skip), 0.5, 1.0 (skip); with 0.99 the first file stays and the
    // next three go. The sum starts at 0 for each case.
    for (const auto& c : cases) {
        float a = 0.0f;
        std::vector<bool> skipped;
        for (size_t i = 0; i < c.second.size(); ++i)
            skipped.push_back(SkipLoadEntry(&a, c.first));
        EXPECT_EQ(skipped, c.second) << c.first;
    }
}

// 1998 inactive exposures of the series' size without buffers.
void FillWithPlaceholders(CExposureSeries& series)
{
    // Leaves exactly two free places out of 2000. The entries are inactive because they have no
    // pixels the fusion could use.
    for (int i = 0; i < kSeriesMaxExposures - 2; ++i) {
        auto* e = new CExposure();
        e->m_iWidth = e->m_iPreviewWidth = kSeriesLoadW;
        e->m_iHeight = e->m_iPreviewHeight = kSeriesLoadH;
        e->m_bActive = false;
        series.AppendExposure(e);
    }
}

TEST_F(SeriesLoad, AFullSeriesTakesWhatFitsReportsBothTextsAndReleasesTheRest)
{
    FillWithPlaceholders(m_Series);
    VecSExp list = GoodFiles(7);
    CProgressRecorder progress({1, 2, 3});
    m_Series.LoadImages(list);
    EXPECT_EQ(m_Series.m_vExposures.size(), kSeriesMaxExposures);
    // Of the seven files the first two fit, so the second is the last in the list.
    EXPECT_EQ(m_Series.m_vExposures.back()->GetFileName(), "img1.png");
    EXPECT_TRUE(progress.Contains(QStringLiteral("Die maximale Anzahl ladbarer Bilddateien ist erreicht."), 1));
    EXPECT_TRUE(progress.Contains(QStringLiteral("Es konnten nicht alle Bilder geladen werden."), 2));
    // Also covers the five files that found no place: their bitmaps must be released and their
    // pointers cleared.
    for (const SExp& e : list)
        EXPECT_EQ(e.pBitmap, nullptr);

    // exactly filling the series posts the maximum text only
    CExposureSeries exact;
    FillWithPlaceholders(exact);
    VecSExp two = {list[0], list[1]};
    // The first load posted both texts; without clearing, the check that the second one stays away
    // would find the old line.
    progress.Clear();
    exact.LoadImages(two);
    EXPECT_EQ(exact.m_vExposures.size(), kSeriesMaxExposures);
    EXPECT_TRUE(progress.Contains(QStringLiteral("Die maximale Anzahl ladbarer Bilddateien ist erreicht."), 1));
    EXPECT_FALSE(progress.Contains(QStringLiteral("Es konnten nicht alle Bilder geladen werden.")));
}

TEST_F(SeriesLoad, CheckModeTellsReadableFilesWithoutLoadingThem)
{
    VecSExp good = GoodFiles(2);
    ASSERT_TRUE(WriteBytes(Path("notes.txt"), "plain text"));
    CProgressRecorder progress({1});
    CImageLoader loader;
    loader.m_iMaxParallel = 1;
    // The flag says whether the bitmap is wanted: false just checks the file, true also keeps what
    // was decoded.
    loader.Add(good[0].strFilePath, false);
    loader.Add(Path("notes.txt"), false);
    loader.Add(good[1].strFilePath, true);
    loader.Run();
    EXPECT_TRUE(loader.m_vecThreads.isEmpty());
    // Results stand in the order of the Add calls, with an unreadable file keeping its place.
    EXPECT_EQ(loader.m_vecReadable, (QVector<bool>{true, false, true}));
    ASSERT_EQ(loader.m_vecBitmaps.size(), 3);
    EXPECT_EQ(loader.m_vecBitmaps[0], nullptr);   // checked only: no bitmap, no marker
    EXPECT_EQ(loader.m_vecBitmaps[1], nullptr);
    ASSERT_NE(loader.m_vecBitmaps[2], nullptr);
    EXPECT_EQ(int(FreeImage_GetWidth(loader.m_vecBitmaps[2])), kSeriesLoadW);
    // The loader hands the bitmap over, so the test has to free it.
    FreeImage_Unload(loader.m_vecBitmaps[2]);
    EXPECT_TRUE(progress.Contains(QStringLiteral("notes.txt: Datei ist kein Bild"), 2));
    EXPECT_TRUE(progress.Contains(QStringLiteral("Prüfe Datei: notes.txt"), 0));
}

}  // namespace

namespace {
// Collects each count as a text of the form name=value, so number and order can be compared in one
// go.
QStringList g_SeriesLoadCounts;
void RecordSeriesLoadCount(const char* name, int value)
{
    g_SeriesLoadCounts << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
}
}  // namespace

TEST_F(SeriesLoad, ALoadThatAddsImagesCountsTheirSizeAsAMaximum)
{
    VecSExp list = GoodFiles(2);
    g_SeriesLoadCounts.clear();
    UsageCounter::SetCount(RecordSeriesLoadCount);
    m_Series.LoadImages(list);
    // the same files again add nothing (refused as duplicates or not), and an empty list neither
    VecSExp none;
    m_Series.LoadImages(none);
    // The hook is taken out here because the fixture does not touch it.
    UsageCounter::SetCount(nullptr);
    // One entry for two images: the count is posted once per load, with 600 * 500 = 300000 pixels.
    // The load with the empty list adds none.
    EXPECT_EQ(g_SeriesLoadCounts,
              QStringList{QStringLiteral("m_iLargestImageLoaded=%1").arg(kSeriesLoadW * kSeriesLoadH)});
}

// ---- Cancel ----------------------------------------------------------------------------------

namespace {

// Where the cancel request comes: before the load, or when the progress
// text of a step is posted (from whichever thread posts it).
struct SLoadCancelCase
{
    // Names the case in failure messages and also the subfolder its files are written to.
    const char* name;
    const char* trigger;   // null: set before the load
    bool align;            // the alignment on (shift passes)
    // A text of a step after the cancelled one that must not come.
    const char* later;
};

// The cases follow the steps of a load from start to finish, and the later text belongs to a step
// that a prompt stop never reaches.
const SLoadCancelCase kLoadCancelCases[] = {
    {"before the load", nullptr, false, "Lade Bild"},
    {"at the first file", "Lade Bild", false, "Bild wird vorbereitet"},
    {"in the conversion", "Bild wird vorbereitet", false, "Berechne HDR-Bild"},
    {"in the alignment", "Berechne Verschiebungs-Bildausrichtung", true, "Berechne HDR-Bild"},
    {"in the fusion", "Erzeuge Gewichtungsmaps", false, "Normalisiere Gewichtungsmaps"},
};

}  // namespace

TEST_F(SeriesLoad, ACancelledLoadStopsAtOnceAndLeavesTheSeriesAsItWasBeforeIt)
{
    for (const SLoadCancelCase& c : kLoadCancelCases) {
        SCOPED_TRACE(c.name);
        CRawSettingsScope raw;
        CExposureSeries series;
        series.m_strFusionOperator = QStringLiteral("MP_calcPixelFastHDRentropy");
        // A folder of its own for each case, since the file names f0 to f4 repeat.
        const QString dir = Path(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(dir));
        // The first two files go into held, the other three into more.
        VecSExp held, more;
        for (int i = 0; i < 5; ++i) {
            const QString path = dir + QStringLiteral("/f%1.png").arg(i);
            ASSERT_TRUE(WriteImage(path, ePNG16, kSeriesLoadW, kSeriesLoadH, 0.4f + 0.1f * float(i)));
            (i < 2 ? held : more).append(SExp{path});
        }
        ASSERT_TRUE(series.LoadImages(held));
        ASSERT_EQ(series.m_vExposures.size(), 2);
        const CExposure* first = series.m_vExposures[0];
        const CExposure* second = series.m_vExposures[1];
        // (the held ones unaligned: an alignment's crop would refuse the new files' size)
        raw.S.bAlignment = c.align;
        raw.S.bAlignmentDisplacement = c.align;
        raw.Publish();

        CProgressRecorder progress({1, 2, 3, 6, 7});
        QObject context;
        // Atomic because the direct connection runs the lambda in the thread that posts the text,
        // which need not be this one.
        std::atomic<int> hits{0};
        if (c.trigger)
            QObject::connect(g_pProgressThread, &HDRProgressThread::sendMessage, &context,
                             [&](SMessage m, f32) {
                                 if (m.text.contains(QLatin1String(c.trigger))) {
                                     ++hits;
                                     MP_UI_SetCancelRequest(1);
                                 }
                             },
                             Qt::DirectConnection);
        else
            MP_UI_SetCancelRequest(1);
        const bool loaded = series.LoadImages(more);
        // The request is a global flag; left set, it would also cancel the loads that follow.
        MP_UI_SetCancelRequest(0);

        EXPECT_FALSE(loaded);
        if (c.trigger)
            EXPECT_GE(hits.load(), 1);
        // The two held before, the very objects, and nothing else.
        ASSERT_EQ(series.m_vExposures.size(), 2);
        // Compares addresses, so reloading the same two files into new objects would not pass.
        EXPECT_EQ(series.m_vExposures[0], first);
        EXPECT_EQ(series.m_vExposures[1], second);
        EXPECT_NE(series.m_pMaster, nullptr);
        EXPECT_FALSE(progress.Contains(QLatin1String(c.later))) << progress.Texts().join('\n').toStdString();
        // A cancel is no failure: no error line (which would hold the window).
        EXPECT_TRUE(progress.Texts(2).isEmpty()) << progress.Texts().join(QLatin1Char(10)).toStdString();
        EXPECT_EQ(series.m_iMemoryReserveCount, 0);
        for (const SExp& e : more)
            EXPECT_EQ(e.pBitmap, nullptr);

        // Without the request the same files load (into a series of their own).
        QObject::disconnect(g_pProgressThread, nullptr, &context, nullptr);
        // The listener is disconnected by now. These loads post the trigger text again, and it
        // would cancel them too.
        CExposureSeries fresh;
        fresh.m_strFusionOperator = series.m_strFusionOperator;
        EXPECT_TRUE(fresh.LoadImages(more));
        MP_UI_SetCancelRequest(0);
        EXPECT_EQ(fresh.m_vExposures.size(), 3);
    }
}
