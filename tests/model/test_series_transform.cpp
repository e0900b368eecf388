/*
 * Checks that turning, mirroring, flipping, cropping and preview rebuilding reach the exposures of
 * a series as well as the series' own size fields, and where the luminance weights come from. Each
 * test starts with three exposures of distinct pixel ramps, the middle one being the master.
 * Preview mode, dispatch observer and callbacks are process-wide, so TearDown resets them before
 * another test can see them.
 */
#include "model/exposure_series.h"
#include "model/exposure_services.h"

#include "engine/imaging/mp_resample.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The sides differ so that a missed swap of width and height shows after a quarter turn.
constexpr int kSeriesTransformW = 90, kSeriesTransformH = 60;

// Copies the pixels, three samples each, using the exposure's current size, so a snapshot outlives
// a later change of the buffer.
std::vector<uint16_t> SeriesTransformImage(const CExposure& e)
{
    return std::vector<uint16_t>(e.m_pImage, e.m_pImage + size_t(e.m_iWidth) * e.m_iHeight * 3);
}

// As above for the manual weights, which have one value per pixel.
std::vector<int16_t> SeriesTransformWeights(const CExposure& e)
{
    return std::vector<int16_t>(e.m_pManualWeight, e.m_pManualWeight + size_t(e.m_iWidth) * e.m_iHeight);
}

// The counters are globals because the callbacks are plain functions that get no test object. Each
// test that uses one sets it to 0 first.
int s_iRuns = 0;
void CountRun(const char*, int, int, const MP_Params*, void*) { ++s_iRuns; }

int s_iOptionWeights = 0;
void OptionWeights() { ++s_iOptionWeights; }

class SeriesTransform : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        ExposureServices::SetPreviewMode(false);
        ExposureServices::SetPreviewAreaSize(0, 0);
        for (int i = 0; i < 3; ++i) {
            int pw = 0, ph = 0;
            float fw = 0.0f, fh = 0.0f;
            // Takes the size from the engine's own preview budget, so the fixture's previews
            // already have the size UpdatePreviews would choose. The test that expects no rebuild
            // depends on this.
            MP_CalcPreviewSize(float(kSeriesTransformW), float(kSeriesTransformH), MP_GetPreviewMegapixels(), &fw, &fh, nullptr);
            pw = int(fw);
            ph = int(fh);
            auto e = TestExposures::Allocated(kSeriesTransformW, kSeriesTransformH, pw, ph);
            // A fatal failure in SetUp makes the framework skip the test body, so no test runs on
            // a half-filled series.
            ASSERT_TRUE(e);
            // Values wrap at 65536. The offset of 999 per exposure keeps the three images
            // distinct, so a mix-up between them is noticed.
            for (size_t k = 0; k < size_t(kSeriesTransformW) * kSeriesTransformH * 3; ++k)
                e->m_pImage[k] = uint16_t(k * 13 + i * 999);
            // The values run from -20000 to 5399 * 7 - 20000 + 2 = 17795 and so fit into int16_t
            // with both signs present.
            for (size_t k = 0; k < size_t(kSeriesTransformW) * kSeriesTransformH; ++k)
                e->m_pManualWeight[k] = int16_t(k * 7 - 20000 + i);
            e->m_bMaster = i == 1;
            m_Series.AppendExposure(e.release());
        }
        // The pointer and the m_bMaster flag have to name the same exposure. This waits until the
        // loop has appended index 1.
        m_Series.m_pMaster = m_Series.m_vExposures[1];
    }
    void TearDown() override
    {
        ExposureServices::SetPreviewMode(true);
        ExposureServices::SetPreviewAreaSize(0, 0);
        MP_SetDispatchObserver(nullptr, nullptr);
        ExposureServices::SetSmartColorspaceAdaption(false);
        ExposureServices::SetApplyLuminanceWeights(nullptr);
    }

    CExposureSeries m_Series;
};

TEST_F(SeriesTransform, RotateLeftThenRightRestoresEveryExposure)
{
    std::vector<std::vector<uint16_t>> images;
    std::vector<std::vector<int16_t>> weights;
    // Snapshots have to be taken before the turn, which rewrites the exposures.
    for (const CExposure* e : m_Series.m_vExposures) {
        images.push_back(SeriesTransformImage(*e));
        weights.push_back(SeriesTransformWeights(*e));
    }
    const int pw = m_Series.m_iPreviewWidth, ph = m_Series.m_iPreviewHeight;
    EXPECT_EQ(m_Series.RotateLeft(), 0);
    EXPECT_EQ(m_Series.m_iWidth, kSeriesTransformH);
    EXPECT_EQ(m_Series.m_iHeight, kSeriesTransformW);
    EXPECT_EQ(m_Series.m_iPreviewWidth, ph);
    for (int i = 0; i < 3; ++i) {
        const CExposure* e = m_Series.m_vExposures[i];
        EXPECT_EQ(e->m_iWidth, kSeriesTransformH);
        // Top-left pixel of the turned image is the old top-right one.
        EXPECT_EQ(e->m_pImage[0], images[i][size_t(kSeriesTransformW - 1) * 3]);
    }
    EXPECT_EQ(m_Series.RotateRight(), 0);
    EXPECT_EQ(m_Series.m_iWidth, kSeriesTransformW);
    EXPECT_EQ(m_Series.m_iPreviewWidth, pw);
    for (int i = 0; i < 3; ++i) {
        // Comparing whole buffers proves that the weight maps turn together with the pixels; a map
        // left behind would mark the wrong places.
        EXPECT_EQ(SeriesTransformImage(*m_Series.m_vExposures[i]), images[i]) << i;
        EXPECT_EQ(SeriesTransformWeights(*m_Series.m_vExposures[i]), weights[i]) << i;
    }
}

TEST_F(SeriesTransform, MirrorAndFlipTwiceRestore)
{
    const std::vector<uint16_t> before = SeriesTransformImage(*m_Series.m_vExposures[0]);
    m_Series.Mirror();
    EXPECT_EQ(m_Series.m_vExposures[0]->m_pImage[0], before[size_t(kSeriesTransformW - 1) * 3]);
    m_Series.Mirror();
    m_Series.Flip();
    // The first pixel now comes from the start of the last row, sample 59 * 90 * 3 = 15930.
    EXPECT_EQ(m_Series.m_vExposures[0]->m_pImage[0], before[size_t(kSeriesTransformH - 1) * kSeriesTransformW * 3]);
    m_Series.Flip();
    EXPECT_EQ(SeriesTransformImage(*m_Series.m_vExposures[0]), before);
    EXPECT_EQ(m_Series.m_iWidth, kSeriesTransformW);
}

TEST_F(SeriesTransform, ResizeCutsEveryExposureAndReallocatesTheResult)
{
    // Gives the series its own result image first, so that the crop has one to replace.
    ASSERT_TRUE(m_Series.Allocate());
    const std::vector<uint16_t> before = SeriesTransformImage(*m_Series.m_vExposures[2]);
    // The arguments are left, top, right and bottom, the last two exclusive: 70 - 10 = 60 columns
    // and 55 - 5 = 50 rows.
    EXPECT_EQ(m_Series.Resize(10, 5, 70, 55, true), 0);
    EXPECT_EQ(m_Series.m_iWidth, 60);
    EXPECT_EQ(m_Series.m_iHeight, 50);
    EXPECT_NE(m_Series.m_pImage, nullptr);
    // The display buffer is reached through the class, not through one object, and must hold at
    // least 60 * 50 * 4 = 12000 bytes for the new size.
    EXPECT_GE(IExposure::DisplayBufferSize(), size_t(60) * 50 * 4);
    for (const CExposure* e : m_Series.m_vExposures) {
        EXPECT_EQ(e->m_iWidth, 60);
        EXPECT_EQ(e->m_iPreviewWidth, m_Series.m_iPreviewWidth);
        EXPECT_EQ(e->m_iPreviewHeight, m_Series.m_iPreviewHeight);
    }
    // The new corner is the old pixel (10, 5), at sample (5 * 90 + 10) * 3 = 1380.
    EXPECT_EQ(m_Series.m_vExposures[2]->m_pImage[0], before[(size_t(5) * kSeriesTransformW + 10) * 3]);

    // The whole area still runs and keeps the size.
    EXPECT_EQ(m_Series.Resize(0, 0, 60, 50, false), 0);
    EXPECT_EQ(m_Series.m_iWidth, 60);

    // A rectangle no exposure can take leaves the series as it was.
    EXPECT_EQ(m_Series.Resize(30, 30, 30, 40, false), 1);
    // Left and right were both 30, which leaves no columns; the call reports 1 and the size from
    // the earlier crop must survive.
    EXPECT_EQ(m_Series.m_iWidth, 60);
    EXPECT_EQ(m_Series.m_iHeight, 50);
}

TEST_F(SeriesTransform, UpdatePreviewsRebuildsOnlyWhenTheSizeChanges)
{
    s_iRuns = 0;
    MP_SetDispatchObserver(CountRun, nullptr);
    // The synthetic exposure is the one whose preview needs an engine run, so the observer's count
    // tells whether it was rebuilt.
    m_Series.m_vExposures[0]->m_bSynthetic = true;
    m_Series.m_vExposures[0]->m_fExposureValue = 0.3f;

    const int pw = m_Series.m_iPreviewWidth;
    m_Series.UpdatePreviews();
    EXPECT_EQ(s_iRuns, 0);
    EXPECT_EQ(m_Series.m_iPreviewWidth, pw);

    // A small area or mode 0 keeps the budget.
    const float budget = MP_GetPreviewMegapixels();
    ExposureServices::SetPreviewAreaSize(150, 900);
    m_Series.UpdatePreviews();
    EXPECT_EQ(MP_GetPreviewMegapixels(), budget);

    // Another preview size: every preview is rebuilt, the synthetic image first.
    m_Series.m_iPreviewWidth = 10;
    // Blanks the previews so that a nonzero sample below proves a rebuild. 6 is three samples of
    // two bytes.
    for (CExposure* e : m_Series.m_vExposures)
        std::memset(e->m_pPreview, 0, size_t(e->m_iPreviewWidth) * e->m_iPreviewHeight * 6);
    m_Series.UpdatePreviews();
    // Three previews are rebuilt but one run is counted, that of the synthetic image.
    EXPECT_EQ(s_iRuns, 1);
    EXPECT_EQ(m_Series.m_iPreviewWidth, pw);
    for (const CExposure* e : m_Series.m_vExposures) {
        EXPECT_TRUE(std::any_of(e->m_pPreview, e->m_pPreview + size_t(pw) * e->m_iPreviewHeight * 3,
                                [](uint16_t v) { return v != 0; }));
        EXPECT_EQ(e->m_iPreviewWidth, m_Series.m_iPreviewWidth);
        EXPECT_EQ(e->m_iPreviewHeight, m_Series.m_iPreviewHeight);
    }
}

TEST_F(SeriesTransform, LuminanceWeightsComeFromTheOptionsWithoutAMaster)
{
    s_iOptionWeights = 0;
    ExposureServices::SetApplyLuminanceWeights(OptionWeights);
    ExposureServices::SetSmartColorspaceAdaption(false);
    m_Series.CreateLuminanceRGBFromMaster();
    EXPECT_EQ(s_iOptionWeights, 1);

    ExposureServices::SetSmartColorspaceAdaption(true);
    m_Series.CreateLuminanceRGBFromMaster();
    EXPECT_EQ(s_iOptionWeights, 1);   // from the master image

    // Only the flags are cleared; m_pMaster still points to the middle exposure. The return to the
    // options' weights thus depends on the flag.
    for (CExposure* e : m_Series.m_vExposures)
        e->m_bMaster = false;
    m_Series.CreateLuminanceRGBFromMaster();
    EXPECT_EQ(s_iOptionWeights, 2);
}

}  // namespace
