/*
 * Checks the parts of CExposureSeries that work on whole pictures: measuring plain borders,
 * choosing the size of a loaded photograph, holding a memory reserve and building the depth map.
 * Most inputs are made up in memory, so the expected numbers can be worked out by hand. The size
 * rules are tested twice, first as plain arithmetic with CalcRescaleTarget and then on real
 * bitmaps with RescaleLoadedBitmap, which also depends on the published raw settings. Preview
 * mode, filter plug-in mode and depth inversion are global, so the fixture sets them before each
 * test.
 */
#include "model/exposure_series.h"
#include "raw_settings_scope.h"
#include "model/exposure_services.h"

#include "engine/fusion/mp_stack_merge.h"
#include "engine/runtime/mp_settings.h"

#include "../support/test_images.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class ExposureSeries : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(8, 0, 0);
        ExposureServices::SetPreviewMode(false);
        ExposureServices::SetFilterPluginMode(false);
        ExposureServices::SetDepthInverted(false);
    }
    // Filter plug-in mode is not put back here; SetUp clears it for the next test of this fixture.
    void TearDown() override
    {
        ExposureServices::SetPreviewMode(true);
        ExposureServices::SetDepthInverted(false);
    }
};

// ---- Border measurement ---------------------------------------------------------------

struct SBorders
{
    // -1 is not a possible border width, so a side that was never written can be told from a
    // measured 0.
    int left = -1, right = -1, top = -1, bottom = -1;
};

// Uses one limit for all four sides. The results come back in the order left, right, top, bottom.
SBorders Measure(const std::vector<uint16_t>& image, int w, int h, int limit = 50)
{
    SBorders b;
    CExposureSeries::MeasureBorders(1.0f, w, h, image.data(), limit, limit, limit, limit, &b.left, &b.right, &b.top,
                                    &b.bottom);
    return b;
}

// Mid-grey with a constant horizontal step: the same small detail everywhere.
std::vector<uint16_t> Ramp(int w, int h)
{
    // The values rise by 10 per column and are equal down each column. At a width of 400 the
    // highest is 33990; beyond about 3550 columns they would overflow 16 bits.
    std::vector<uint16_t> v(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                v[(size_t(y) * w + x) * 3 + c] = uint16_t(30000 + x * 10);
    return v;
}

TEST(BorderMeasure, CopySizeAndBrightnessMultiplier)
{
    int rw = 0, rh = 0;
    // Large pictures are measured on a smaller copy of just under a megapixel: 1213 x 809 is
    // 981,317 pixels. 800 x 600 is below that and keeps its size.
    CalcBorderMeasureSize(6000, 4000, &rw, &rh);
    EXPECT_EQ(rw, 1213);
    EXPECT_EQ(rh, 809);
    CalcBorderMeasureSize(800, 600, &rw, &rh);
    EXPECT_EQ(rw, 800);
    EXPECT_EQ(rh, 600);
    // The multiplier is 1 at 0.25 and 0.5 and grows to 2 at both ends of the range. 0.125 lies
    // halfway between 0 and 0.25 and gives 1.5.
    EXPECT_FLOAT_EQ(BorderDetailMultiplier(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(BorderDetailMultiplier(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(BorderDetailMultiplier(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(BorderDetailMultiplier(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(BorderDetailMultiplier(0.125f), 1.5f);
}

TEST_F(ExposureSeries, BordersOfDetailFlatAndEvenImages)
{
    const int w = 400, h = 300;
    // detail right at every edge: the first band already reaches the threshold
    const SBorders noise = Measure(TestImages::RandomRGB48(w, h, 1), w, h);
    EXPECT_EQ(noise.left, 2);
    EXPECT_EQ(noise.right, 2);
    EXPECT_EQ(noise.top, 2);
    EXPECT_EQ(noise.bottom, 2);

    // exactly flat: two bands of mean 0, and 0 / 0 ends the growth
    const SBorders flat = Measure(std::vector<uint16_t>(size_t(w) * h * 3, 20000), w, h);
    EXPECT_EQ(flat.left, 3);
    EXPECT_EQ(flat.top, 3);

    // the same small detail everywhere: every side grows to its limit
    const SBorders even = Measure(Ramp(w, h), w, h);
    EXPECT_EQ(even.left, 50);
    EXPECT_EQ(even.right, 50);
    EXPECT_EQ(even.top, 50);
    EXPECT_EQ(even.bottom, 50);
    // A limit of 7 ends the growth at exactly 7, where 50 was reached before.
    EXPECT_EQ(Measure(Ramp(w, h), w, h, 7).bottom, 7);
    // limits beyond the image never read outside it
    EXPECT_EQ(Measure(Ramp(w, h), w, h, 500).right, 500);
}

TEST_F(ExposureSeries, BorderEndsWhereThePictureBegins)
{
    const int w = 400, h = 300;
    // picture content from column 40 on; left of it an even, nearly flat border
    std::vector<uint16_t> image = TestImages::RandomRGB48(w, h, 9);
    const std::vector<uint16_t> ramp = Ramp(w, h);
    // Replaces the first 40 pixels of every row, three values each, with the ramp and leaves the
    // noise to the right of them.
    for (int y = 0; y < h; ++y)
        std::copy_n(ramp.begin() + ptrdiff_t(y) * w * 3, 40 * 3, image.begin() + ptrdiff_t(y) * w * 3);
    const SBorders b = Measure(image, w, h);
    // bands of 4 columns: band 10 (columns 1..40) is the first to touch the picture
    EXPECT_EQ(b.left, 11);
    // The other sides still meet noise in their first band: the right edge entirely, top and
    // bottom in 360 of their 400 columns.
    EXPECT_EQ(b.right, 2);
    EXPECT_EQ(b.top, 2);
    EXPECT_EQ(b.bottom, 2);
}

TEST_F(ExposureSeries, BordersWithoutImageAreZeroAndResultsMayBeNull)
{
    SBorders b;
    CExposureSeries::MeasureBorders(1.0f, 100, 100, nullptr, 50, 50, 50, 50, &b.left, &b.right, &b.top, &b.bottom);
    // The null image must write 0 to every side; untouched values would add up to -4.
    EXPECT_EQ(b.left + b.right + b.top + b.bottom, 0);
    const std::vector<uint16_t> image = TestImages::RandomRGB48(64, 64, 2);
    int top = 0;
    // Each result pointer may be null by itself, and the side asked for is still measured.
    CExposureSeries::MeasureBorders(1.0f, 64, 64, image.data(), 50, 50, 50, 50, nullptr, nullptr, &top, nullptr);
    EXPECT_EQ(top, 2);
    // tiny images: no inner rows or columns to read
    CExposureSeries::MeasureBorders(1.0f, 2, 2, image.data(), 50, 50, 50, 50, &b.left, &b.right, &b.top, &b.bottom);
    // With nothing to read the result is 3, the same as for a flat picture.
    EXPECT_EQ(b.top, 3);
}

// ---- Rescaling of loaded photographs ---------------------------------------------------------

TEST(RescaleTarget, PercentOfThePixelCountWithinTheLimits)
{
    // A factor, width or height of -1 means that the caller gave none. tw and th are the expected
    // target before it is cut to whole pixels.
    struct SCase
    {
        const char* what;
        int bw, bh, percent;
        float factor;
        int width, height;
        float tw, th;
    };
    // The percentage applies to the pixel count, so the sides scale by its root, cut to a whole
    // percent: 25 % gives half the side, 10 % gives 31 %, hence 930 x 620. A factor applies to the
    // sides directly. At 10 %, 1200 x 800 becomes 372 x 248, and raising 248 to 500.25 turns 372
    // into 750.375. The thin 8 x 16000 may have only 1 megapixel, which at a ratio of 1 to 2000 is
    // 22.36 x 44721.
    const SCase cases[] = {
        {"100 %, unchanged", 6000, 4000, 100, -1.0f, -1, -1, 6000.0f, 4000.0f},
        {"25 %", 6000, 4000, 25, -1.0f, -1, -1, 3000.0f, 2000.0f},
        {"10 %, no limit", 3000, 2000, 10, -1.0f, -1, -1, 930.0f, 620.0f},
        {"10 %, raised to the minimum side", 1200, 800, 10, -1.0f, -1, -1, 750.375f, 500.25f},
        {"factor", 6000, 4000, 100, 0.5f, -1, -1, 3000.0f, 2000.0f},
        {"explicit size of the bitmap", 6000, 4000, 25, -1.0f, 6000, 4000, 6000.0f, 4000.0f},
        {"explicit size within the limit", 1000, 1000, 100, -1.0f, 1400, 1400, 1400.0f, 1400.0f},
        // small and moderately thin pictures keep the full raise
        {"icon", 100, 100, 100, -1.0f, -1, -1, 500.25f, 500.25f},
        {"tiny", 10, 10, 100, -1.0f, -1, -1, 500.25f, 500.25f},
        {"panorama strip", 6000, 400, 100, -1.0f, -1, -1, 7503.75f, 500.25f},
        // thin pictures: raised only to max(4 x own, 1 MP), keeping their shape
        {"thin, tall", 8, 16000, 100, -1.0f, -1, -1, 22.36068f, 44721.36f},
        {"thin, wide", 16000, 8, 100, -1.0f, -1, -1, 44721.36f, 22.36068f},
        {"one pixel wide", 1, 100000, 100, -1.0f, -1, -1, 3.162278f, 316227.8f},
        {"small strip", 2000, 100, 100, -1.0f, -1, -1, 4472.136f, 223.6068f},
        {"thin, at 10 %", 300, 40000, 10, -1.0f, -1, -1, 500.25f, 66700.0f},
        // the raise never lowers a target that is already above the limit
        {"thin at 900 %", 8, 16000, 900, -1.0f, -1, -1, 24.0f, 48000.0f},
        // a caller's size beyond the limit gives way to the bounded target
        {"explicit huge raise", 8, 16000, 100, -1.0f, 500, 1000500, 22.36068f, 44721.36f},
        {"explicit raise of a tiny picture", 10, 10, 100, -1.0f, 40000, 40000, 500.25f, 500.25f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        float tw = 0, th = 0;
        CalcRescaleTarget(c.bw, c.bh, c.percent, c.factor, c.width, c.height, &tw, &th);
        // The relative part matters for long sides: at 316227.8 the tolerance is about 0.6, while
        // short sides are held to 0.01.
        EXPECT_NEAR(tw, c.tw, std::max(0.01f, c.tw * 2e-6f));
        EXPECT_NEAR(th, c.th, std::max(0.01f, c.th * 2e-6f));
    }
    float tw = 0, th = 0;
    // 900 megapixels are over the cap, so the target is lowered. The lower bound allows each side
    // to end up at most half a percent short of it.
    CalcRescaleTarget(30000, 30000, 100, -1.0f, -1, -1, &tw, &th);
    const double mp = double(tw) * th / 1e6;
    EXPECT_LE(mp, 715.827881);
    EXPECT_GT(mp, 715.827881 * 0.995 * 0.995);
}

// Over sizes from a pixel to 100,000 and every percentage step: the raise keeps
// the shape, never lowers, reaches the minimum side whenever that fits the
// limit and never goes past it (a 76 KB 8 x 16,000 PNG once became 500 x
// 1,000,500).
TEST(RescaleTarget, RaiseStaysWithinFourTimesTheBitmapOrOneMegapixel)
{
    // 15 x 15 sizes and 6 percentages give 1350 cases, with sides just below and above 250 and
    // 500, where the minimum side begins to matter.
    const int sides[] = {1, 2, 8, 37, 100, 249, 251, 400, 499, 500, 501, 1200, 6000, 16000, 100000};
    const int percents[] = {10, 25, 50, 100, 400, 900};
    for (int bw : sides)
        for (int bh : sides)
            for (int percent : percents) {
                SCOPED_TRACE(testing::Message() << bw << " x " << bh << " at " << percent << " %");
                float tw = 0, th = 0;
                CalcRescaleTarget(bw, bh, percent, -1.0f, -1, -1, &tw, &th);
                // Works out the target before any raise: the side percentage is cut to a whole
                // number and each side is at least 1. At 10 % l is 31, so a side of 37 becomes 11
                // and a side of 1 stays 1 instead of falling to 0.
                const int64_t l = int64_t(std::sqrt(float(percent) * 0.01f) * 100.0f);
                const double w = double(std::max<int64_t>(1, l * bw / 100));
                const double h = double(std::max<int64_t>(1, l * bh / 100));
                // The bound for the raise: four times the bitmap's own pixels, or one megapixel if
                // that is more.
                const double limit = std::max(4.0 * bw * bh, 1e6);
                const double area = double(tw) * double(th);
                EXPECT_LE(area, 715.827881e6);
                // The area may pass the limit only when the target was already larger before the
                // raise, which w * h allows for.
                EXPECT_LE(area, std::max(w * h, limit) * (1.0 + 1e-5));
                // Compared with the shape of the cut sides, not of the bitmap, because cutting to
                // whole pixels can change the ratio of a small picture noticeably.
                EXPECT_NEAR(double(tw) / double(th), w / h, w / h * 1e-4);
                // (the megapixel cap may lower it)
                if (w * h <= 700e6) {
                    EXPECT_GE(tw, w * (1.0 - 1e-6));
                }
                // The area if the short side were raised to 500.25. For 8 x 16000 at 100 % that is
                // about 500 megapixels against a limit of 1, so the minimum side is not demanded
                // there.
                const double full = w * h * std::pow(500.25 / std::min(w, h), 2.0);
                if (std::min(w, h) < 500.25 && full <= limit && full <= 700e6) {
                    EXPECT_GE(std::min(tw, th), 500.25f - 0.01f);
                }
            }
}

TEST_F(ExposureSeries, RescaledBitmapKeepsItsMetadata)
{
    CExposureSeries series;
    EXPECT_EQ(series.RescaleLoadedBitmap(nullptr, -1.0f, -1, -1), nullptr);

    FIBITMAP* same = FreeImage_AllocateT(FIT_RGB16, 700, 600);
    ASSERT_NE(same, nullptr);
    // When no scaling is needed, the same pointer comes back and not a copy, so the bitmap must be
    // freed only once.
    EXPECT_EQ(series.RescaleLoadedBitmap(same, -1.0f, 700, 600), same);
    EXPECT_EQ(series.RescaleLoadedBitmap(same, -1.0f, -1, -1), same);   // 100 %
    FreeImage_Unload(same);

    CRawSettingsScope raw;
    // The scale in percent comes from the raw settings. Each change to S here is followed by
    // Publish before the next rescale.
    raw.S.dScale = 10.0;
    raw.Publish();
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, 1200, 800);
    ASSERT_NE(bitmap, nullptr);
    FITAG* tag = FreeImage_CreateTag();
    const char text[] = "kept";
    FreeImage_SetTagKey(tag, "Note");
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagID(tag, 1);
    // Count and length include the closing zero of the text, so both are 5 for "kept".
    FreeImage_SetTagCount(tag, sizeof(text));
    FreeImage_SetTagLength(tag, sizeof(text));
    FreeImage_SetTagValue(tag, text);
    FreeImage_SetMetadata(FIMD_COMMENTS, bitmap, "Note", tag);
    // FreeImage_SetMetadata stores its own copy of the tag, so this one can be deleted before the
    // bitmap is used.
    FreeImage_DeleteTag(tag);

    FIBITMAP* scaled = series.RescaleLoadedBitmap(bitmap, -1.0f, -1, -1);
    ASSERT_NE(scaled, nullptr);
    // The target of 750.375 x 500.25 is cut to whole pixels.
    EXPECT_EQ(FreeImage_GetWidth(scaled), 750u);
    EXPECT_EQ(FreeImage_GetHeight(scaled), 500u);
    FITAG* copied = nullptr;
    // The tag found here still belongs to the scaled bitmap and goes with it, so it is not deleted
    // on its own.
    EXPECT_TRUE(FreeImage_GetMetadata(FIMD_COMMENTS, scaled, "Note", &copied));
    FreeImage_Unload(scaled);

    // a thin picture is raised only to about a megapixel
    raw.S.dScale = 100.0;
    raw.Publish();
    FIBITMAP* thin = FreeImage_AllocateT(FIT_RGB16, 8, 16000);
    ASSERT_NE(thin, nullptr);
    FIBITMAP* raised = series.RescaleLoadedBitmap(thin, -1.0f, -1, -1);
    ASSERT_NE(raised, nullptr);
    // From the target of 22.36 x 44721.36, cut in the same way.
    EXPECT_EQ(FreeImage_GetWidth(raised), 22u);
    EXPECT_EQ(FreeImage_GetHeight(raised), 44721u);
    FreeImage_Unload(raised);

    // filter plug-in mode always works at 100 %
    ExposureServices::SetFilterPluginMode(true);
    FIBITMAP* plugin = FreeImage_AllocateT(FIT_RGB16, 900, 600);
    EXPECT_EQ(series.RescaleLoadedBitmap(plugin, -1.0f, -1, -1), plugin);
    FreeImage_Unload(plugin);
    ExposureServices::SetFilterPluginMode(false);
}

// ---- Reserve, snapshot, accessors -----------------------------------------------------------

TEST_F(ExposureSeries, MemoryReserveCountsItsHolders)
{
    CExposureSeries series;
    // Releasing without a holder stays at 0; the count does not go negative.
    EXPECT_EQ(series.ReleaseMemoryReserve(), 0);
    ASSERT_TRUE(series.AcquireMemoryReserve());
    void* block = series.m_pMemoryReserve;
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(series.AcquireMemoryReserve());
    // A second holder shares the block that is already there; only the count goes up.
    EXPECT_EQ(series.m_pMemoryReserve, block);
    EXPECT_EQ(series.ReleaseMemoryReserve(), 1);
    // Release returns how many holders remain, and the block is given up only when that reaches 0.
    EXPECT_NE(series.m_pMemoryReserve, nullptr);
    EXPECT_EQ(series.ReleaseMemoryReserve(), 0);
    EXPECT_EQ(series.m_pMemoryReserve, nullptr);
    EXPECT_EQ(series.ReleaseMemoryReserve(), 0);
}

TEST_F(ExposureSeries, SnapshotFullBufferAndAccessors)
{
    CExposureSeries series;
    // The marks sit at scattered places, some deep inside the arrays, so a clear that covers only
    // the beginning of the snapshot fails.
    series.m_pCalcState->afWeight[7] = 0.5f;
    series.m_pCalcState->abMaster[1999] = 1;
    series.m_pCalcState->afParams[10][255] = 3.0f;
    // Only a mark that is not null, not a real exposure: clearing has to drop the pointer without
    // following it.
    series.m_pCalcState->apExposures[0] = reinterpret_cast<CExposure*>(&series);
    series.m_pCalcState->strOperator = QStringLiteral("MP_calcPixelHDRaverage");
    series.ClearCalcState();
    EXPECT_EQ(series.m_pCalcState->afWeight[7], 0.0f);
    EXPECT_EQ(series.m_pCalcState->abMaster[1999], 0);
    EXPECT_EQ(series.m_pCalcState->afParams[10][255], 0.0f);
    EXPECT_EQ(series.m_pCalcState->apExposures[0], nullptr);
    EXPECT_TRUE(series.m_pCalcState->strOperator.isEmpty());

    series.m_pImage = static_cast<uint16_t*>(std::malloc(64));
    series.ReleaseFullBuffer();
    // Outside preview mode the call leaves the full buffer alone; the same call frees it once
    // preview mode is on.
    EXPECT_NE(series.m_pImage, nullptr);   // not in preview mode
    ExposureServices::SetPreviewMode(true);
    series.ReleaseFullBuffer();
    EXPECT_EQ(series.m_pImage, nullptr);

    for (bool active : {true, false, true}) {
        series.m_vExposures.append(new CExposure);
        series.m_vExposures.last()->m_bActive = active;
        // The size is read after the append, so the names start at Make1 and index 1 holds Make2.
        series.m_vExposures.last()->m_strMake = QStringLiteral("Make%1").arg(series.m_vExposures.size());
    }
    EXPECT_EQ(series.GetActiveCount(), 2);
    EXPECT_EQ(series.m_vExposures[1]->GetMake(), QStringLiteral("Make2"));
    series.m_strFusionOperator = QStringLiteral("MP_calcPixelHDRlinear");
    EXPECT_EQ(series.GetFusionOperator(), QStringLiteral("MP_calcPixelHDRlinear"));

    EXPECT_TRUE(CaseInsensitiveLessThan(QStringLiteral("abc"), QStringLiteral("ABD")));
    // Texts that differ only in case are less in neither direction, as a sort needs from its
    // comparison.
    EXPECT_FALSE(CaseInsensitiveLessThan(QStringLiteral("ABC"), QStringLiteral("abc")));
    EXPECT_FALSE(CaseInsensitiveLessThan(QStringLiteral("abc"), QStringLiteral("ABC")));
}

// ---- Depth map ------------------------------------------------------------------------------

TEST_F(ExposureSeries, DepthMapNamesTheSharpestImagePerPixel)
{
    const int w = 40, h = 30;
    const size_t n = size_t(w) * h;
    std::vector<uint16_t> images[2], weights[2], result(n * 3);
    std::vector<int16_t> manual[2];
    auto stack = std::make_unique<SExposureStack>();
    MP_InitExposureStack(stack.get());
    stack->iWidth = w;
    stack->iHeight = h;
    for (int i = 0; i < 2; ++i) {
        // Both images are the same flat grey and the manual maps are all 0, so the weights alone
        // decide which image wins a pixel.
        images[i].assign(n * 3, 30000);
        manual[i].assign(n, 0);
        weights[i].assign(n, 0);
        // Image 0 gets 60000 in the left half and 100 in the right, image 1 the reverse: at x = 3
        // the test reads true == true for image 0 and true == false for image 1.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                weights[i][size_t(y) * w + x] = (x < w / 2) == (i == 0) ? 60000 : 100;
        // The stack keeps bare pointers into these vectors, so they must outlive it and must not
        // be resized from here on.
        stack->apImages[i] = images[i].data();
        stack->apWeightMaps[i] = weights[i].data();
        stack->apManualWeightMaps[i] = manual[i].data();
    }
    stack->pResult = result.data();

    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        ExposureServices::SetDepthInverted(inverted);
        CExposureSeries series;
        series.CreateDepthMap(stack.get());
        ASSERT_NE(series.m_pDepthMap, nullptr);
        // Stack and series share one depth buffer; nothing is copied between them.
        EXPECT_EQ(stack->pDepthMap, series.m_pDepthMap);
        EXPECT_EQ(series.m_iDepthWidth, w);
        EXPECT_EQ(series.m_iDepthHeight, h);
        for (int y = 0; y < h; ++y) {
            // The first image reads 65535 and the last 0, and inversion swaps the two. The columns
            // are 3 from either edge, far from the step in the middle.
            EXPECT_EQ(series.m_pDepthMap[size_t(y) * w + 3], inverted ? 0 : 65535);
            EXPECT_EQ(series.m_pDepthMap[size_t(y) * w + w - 3], inverted ? 65535 : 0);
        }
        // a smaller run keeps the buffer
        uint16_t* buffer = series.m_pDepthMap;
        stack->iHeight = h / 2;
        series.CreateDepthMap(stack.get());
        EXPECT_EQ(series.m_pDepthMap, buffer);
        EXPECT_EQ(series.m_iDepthHeight, h / 2);
        // Restored for the next round of the loop. The series still has its 15 rows, and the steps
        // below work on those.
        stack->iHeight = h;

        // preparing spreads the map over three channels and restores the settings
        const float rate = MP_GetSampleRate(), exponent = MP_GetKernelExponent();
        series.PrepareDepthMap(0.0f);
        // Compared exactly: PrepareDepthMap has to put back the saved values themselves.
        EXPECT_EQ(MP_GetSampleRate(), rate);
        EXPECT_EQ(MP_GetKernelExponent(), exponent);
        // The slopes are encoded: flat halves read the middle, the step
        // between them tilts u (falling to the right raises red).
        const uint16_t* m = series.m_pDepthMap;
        // Row 7, the middle of the 15 rows that the smaller run left.
        const int y = h / 4;
        // Channel 1 carries the depth; channels 0 and 2 carry the slopes, where 32767 stands for
        // level.
        auto at = [&](int x, int c) { return m[(size_t(y) * w + size_t(x)) * 3 + size_t(c)]; };
        EXPECT_EQ(at(3, 0), 32767);
        EXPECT_EQ(at(3, 2), 32767);
        EXPECT_EQ(at(w - 3, 0), 32767);
        EXPECT_NEAR(at(3, 1), inverted ? 0 : 65535, 1);
        // Column 19 is the last of the left half. Normally the depth falls there from 65535 to 0
        // and lifts red above the middle; inverted, it rises and red drops below it.
        if (inverted) {
            EXPECT_LT(at(w / 2 - 1, 0), 32767);
        } else {
            EXPECT_GT(at(w / 2 - 1, 0), 32767);
        }
    }
    CExposureSeries empty;
    empty.PrepareDepthMap(0.5f);   // no depth buffer: nothing happens
    EXPECT_EQ(empty.m_pDepthMap, nullptr);
}

} // namespace
