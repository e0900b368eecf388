// Jobs 9, 10, 11, 13 and 14: de-ghost blur, de-ghosting, exposure matching and
// the two pooled weight brushes, run through the worker pool as the series and
// the main window add them.
#include "model/alignment_thread.h"

#include "engine/fusion/mp_deghost.h"
#include "engine/fusion/mp_exposure_match.h"
#include "engine/fusion/mp_weight_brush.h"
#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_settings.h"
#include "engine/operators/mp_params.h"
#include "../engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using WeightJobsMap = std::vector<int16_t>;
using WeightJobsImage = std::vector<uint16_t>;

class WeightJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetDeGhostLocalMTB(0);
    }
    void TearDown() override
    {
        // These settings outlive the fixture, so they are put back for the tests that follow.
        MP_UI_SetPanoramaSource(0);
        MP_UI_SetBrushType(0);
    }
};

// Blur records: p[0][0] total radius, p[1][0] passes.
std::unique_ptr<MP_Params> Params(float radius, float passes)
{
    return fusiontest::MakeParams(radius, passes);
}

WeightJobsMap WeightJobsTexture(int w, int h)
{
    WeightJobsMap m(size_t(w) * h);
    // Values lie in -15000..15000: index 1 gives -7081 and index 4 gives 31676 % 30001 - 15000 =
    // -13325. The subtraction is unsigned, and the cast to 16 bits turns its wrapped result back
    // into the negative number.
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = int16_t((i * 7919) % 30001 - 15000);
    return m;
}

TEST_F(WeightJobTest, Job9BlursWithTheWrapTwinOnlyForPanoramaSources)
{
    const int w = 24, h = 10;
    auto p = Params(4.0f, 2.0f);
    for (int pano : {0, 1}) {
        MP_UI_SetPanoramaSource(pano);
        // Both maps start equal. One is blurred by calling the engine directly, the other by the
        // job, so a difference comes from how the job picks the function and its arguments.
        WeightJobsMap job = WeightJobsTexture(w, h), direct = job;
        if (pano)
            MP_BlurGrey16Wrap(w, h, direct.data(), direct.data(), 2, 2, p.get());
        else
            MP_BlurGrey16HorVer(w, h, direct.data(), direct.data(), 2, 2, p.get());
        CAlignmentThreadPool pool;
        CAlignmentThread* t = pool.AddThread(eJOB_BLUR_MANUAL_WEIGHTS);
        t->m_iWidth = w;
        t->m_iHeight = h;
        t->m_pWeightMap = job.data();
        t->m_pParams = p.get();
        pool.Run();
        EXPECT_EQ(t->m_iResult, 0);
        EXPECT_EQ(job, direct) << "panorama " << pano;
        // Guards against both sides leaving the map untouched, which would pass the comparison
        // above.
        EXPECT_NE(job, WeightJobsTexture(w, h));
    }
}

TEST_F(WeightJobTest, Jobs13And14RepeatTheBrushAcrossPanoramaEdges)
{
    // A brush at x = 1 with radius 5 reaches up to column 6. On a panorama its copy at 1 + 50 = 51
    // starts at 46 and so covers column 48, while column 25 is out of reach of both.
    const int w = 50, h = 30;
    for (int pano : {0, 1}) {
        MP_UI_SetPanoramaSource(pano);
        WeightJobsMap stamp(size_t(w) * h, 0);
        WeightJobsMap smooth(size_t(w) * h, 0);
        // Only columns 44 to 49 are bright. Column 1 is dark and more than a radius away from
        // them, unless the edges join and column 49 lies two steps to its left.
        for (int y = 0; y < h; ++y)
            for (int x = w - 6; x < w; ++x)
                smooth[size_t(y) * w + x] = 20000;
        CAlignmentThreadPool pool;
        for (int job : {eJOB_STAMP_BRUSH, eJOB_SMOOTH_BRUSH}) {
            CAlignmentThread* t = pool.AddThread(job);
            t->m_iWidth = w;
            t->m_iHeight = h;
            t->m_pWeightMap = job == eJOB_STAMP_BRUSH ? stamp.data() : smooth.data();
            t->m_fBrushX = 1.0f;
            t->m_fBrushY = 15.0f;
            t->m_fBrushRadius = 5.0f;
            t->m_fBrushStrength = 0.5f;
        }
        pool.Run();
        EXPECT_GT(stamp[15 * w + 1], 0);
        EXPECT_EQ(stamp[15 * w + (w - 2)] > 0, pano == 1) << pano;   // the copy at x + w
        EXPECT_EQ(stamp[15 * w + 25], 0);
        // The left-edge pixel is smoothed towards the bright right edge only when they meet.
        EXPECT_EQ(smooth[15 * w + 1] > 0, pano == 1) << pano;
    }
}

TEST_F(WeightJobTest, Job10StampsGhostsOfEveryExposure)
{
    const int w = 64, h = 64;
    WeightJobsImage master(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                master[(size_t(y) * w + x) * 3 + c] = x % 5 < 2 ? 8000 : 40000;
    WeightJobsImage moved = master;
    // Swaps the two levels in a square from 30 to 45 in both directions, so the stripes there are
    // the inverse of the reference.
    for (int y = 30; y < 46; ++y)
        for (int x = 30; x < 46; ++x)
            for (int c = 0; c < 3; ++c) {
                uint16_t& v = moved[(size_t(y) * w + x) * 3 + c];
                v = v == 8000 ? 40000 : 8000;
            }
    std::vector<uint8_t> ref(size_t(w) * h);
    MP_CreateReferenceMTB(master.data(), ref.data(), w, h, nullptr, nullptr);
    std::vector<WeightJobsMap> previews(2, WeightJobsMap(size_t(w) * h, 0)), fulls(2, WeightJobsMap(size_t(w) * h, 0));
    const WeightJobsImage* images[2] = {&master, &moved};
    CAlignmentThreadPool pool;
    for (int i = 0; i < 2; ++i) {
        CAlignmentThread* t = pool.AddThread(eJOB_DEGHOST);
        // Preview and full size are the same here, which is why the two weight maps must be
        // identical at the end.
        t->m_iValue1 = w;
        t->m_iValue2 = h;
        t->m_iWidth = w;
        t->m_iHeight = h;
        t->m_pImageB = const_cast<uint16_t*>(images[i]->data());
        t->m_pReferenceBitmap = ref.data();
        t->m_pWeightMapPreview = previews[i].data();
        t->m_pWeightMap = fulls[i].data();
        t->m_fStrength = 1.0f;
        t->m_iIndex = i;
    }
    pool.Run();
    EXPECT_EQ(pool.m_vThreads[0]->m_iResult, 0);
    // Here 1 does not mean failure: it comes back for the image with the changed square, whose
    // middle (38, 38) gets weight -32767, while the image equal to the reference gives 0 and an
    // untouched map.
    EXPECT_EQ(pool.m_vThreads[1]->m_iResult, 1);
    EXPECT_EQ(previews[0], WeightJobsMap(size_t(w) * h, 0));
    EXPECT_EQ(previews[1][38 * w + 38], -32767);
    EXPECT_EQ(fulls[1], previews[1]);
}

TEST_F(WeightJobTest, Job11MatchesTheExposureToTheTarget)
{
    const int fw = 40, fh = 20, pw = 20, ph = 10;
    WeightJobsImage full(size_t(fw) * fh * 3, 6000), preview(size_t(pw) * ph * 3, 6000);
    // Measured before the run, because the job changes the preview in place.
    const float current = MP_CalcMeanLuminance(float(pw), float(ph), preview.data());
    CAlignmentThreadPool pool;
    CAlignmentThread* t = pool.AddThread(eJOB_MATCH_EXPOSURE);
    t->m_iWidth = fw;
    t->m_iHeight = fh;
    t->m_iValue1 = pw;
    t->m_iValue2 = ph;
    t->m_fLuminance = current;
    t->m_fTargetLuminance = 0.3f;
    // Both pointers of a pair name the same buffer, so the result replaces the input.
    t->m_pImageA = full.data();
    t->m_pImageB = full.data();
    t->m_pImageC = preview.data();
    t->m_pImageD = preview.data();
    pool.Run();
    EXPECT_EQ(t->m_iResult, 0);
    EXPECT_NEAR(MP_CalcMeanLuminance(float(pw), float(ph), preview.data()), 0.3f, 0.005f);
    // Both images began as the same flat 6000, so one correction applied to both sizes must leave
    // equal values.
    EXPECT_EQ(full[0], preview[0]);
}

} // namespace
