#include "model/exposure_series.h"
#include "model/exposure_services.h"

#include "engine/align/mp_align_settings.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "raw_settings_scope.h"
#include "pipeline/mp_dispatch_cpu.h"

#include "support/progress_recorder.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Every re-exposure seen at the operator boundary: (from, to) and whether it
// ran in place.
struct SReExposeLog
{
    struct SCall
    {
        float from, to;
    };
    std::vector<SCall> calls;
    SReExposeLog() { MP_SetDispatchObserver(Record, this); }
    ~SReExposeLog() { MP_SetDispatchObserver(nullptr, nullptr); }
    static void Record(const char* name, int, int, const MP_Params* params, void* ctx)
    {
        if (params && name && std::strcmp(name, "MP_calcPixelReExposePicture") == 0)
            static_cast<SReExposeLog*>(ctx)->calls.push_back({params->p[0][0], params->p[1][0]});
    }
};

void FillFlat(CExposure* e, uint16_t v)
{
    std::fill(e->m_pImage, e->m_pImage + size_t(e->m_iWidth) * e->m_iHeight * 3, v);
    std::fill(e->m_pPreview, e->m_pPreview + size_t(e->m_iPreviewWidth) * e->m_iPreviewHeight * 3, v);
}

class SeriesAlign : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
        ExposureServices::SetPreviewMode(false);
    }
    void TearDown() override { ExposureServices::SetPreviewMode(true); }

    CExposure* Add(CExposureSeries& s, int w, int h, uint16_t grey, bool master = false)
    {
        auto e = TestExposures::Allocated(w, h, w / 4, h / 4);
        if (!e)
            return nullptr;
        FillFlat(e.get(), grey);
        e->m_bMaster = master;
        e->m_strFileName = QStringLiteral("e%1.tif").arg(s.m_vExposures.size());
        CExposure* raw = e.get();
        s.AppendExposure(e.release());
        if (master)
            s.m_pMaster = raw;
        return raw;
    }
};

TEST_F(SeriesAlign, CropRectanglesAreWidenedToFiveHundredPixels)
{
    struct SCase
    {
        int w, h, x0, y0, x1, y1;
        int ex0, ey0, ex1, ey1, steps;
    };
    const SCase cases[] = {
        {1000, 800, 400, 100, 700, 700, 300, 100, 800, 700, 100},   // symmetric, 300 -> 500 wide
        {1000, 800, 20, 100, 320, 700, 0, 100, 500, 700, 180},      // clamped at the left edge
        {1000, 800, 100, 50, 900, 450, 100, 0, 900, 500, 50},       // too low: grows in height only
        {400, 800, 100, 100, 300, 700, 0, 100, 400, 700, 1000},     // a narrower series keeps its width
        {1000, 800, 0, 0, 1000, 800, 0, 0, 1000, 800, 0},
    };
    for (const SCase& c : cases) {
        int x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        const int steps = WidenCropRectangle(c.w, c.h, &x0, &y0, &x1, &y1);
        EXPECT_EQ(x0, c.ex0) << c.x0;
        EXPECT_EQ(y0, c.ey0) << c.x0;
        EXPECT_EQ(x1, c.ex1) << c.x0;
        EXPECT_EQ(y1, c.ey1) << c.x0;
        EXPECT_EQ(steps, c.steps) << c.x0;
    }
}

TEST_F(SeriesAlign, ExtremeExposuresAndTheMasterAreReExposedAndPutBack)
{
    CExposureSeries s;
    Add(s, 64, 48, 32768, true);   // master: L = 0.5
    Add(s, 64, 48, 1310);          // at the 0.02 limit: normalised
    Add(s, 64, 48, 1376);          // 0.021: not
    Add(s, 64, 48, 64230);         // 0.98: normalised
    CExposure* synthetic = Add(s, 64, 48, 1000);
    synthetic->m_bSynthetic = true;
    synthetic->m_fExposureValue = 0.7f;
    const float L = MP_UI_GetAverageLuminance(64.0f, 48.0f, s.m_vExposures[0]->m_pImage);
    const float dark = MP_UI_GetAverageLuminance(64.0f, 48.0f, s.m_vExposures[1]->m_pImage);
    const float bright = MP_UI_GetAverageLuminance(64.0f, 48.0f, s.m_vExposures[3]->m_pImage);
    ASSERT_LE(dark, 0.02f);
    ASSERT_GE(bright, 0.98f);

    SReExposeLog log;
    s.Align(2, true, false, false, false, false, 0.5f, 0.5f, false, 1, false, nullptr, false);
    const std::vector<std::pair<float, float>> expected = {
        {0.5f, 1.0f - L},
        {0.5f, (1.0f - dark) * (1.0f - dark)},
        {0.5f, (1.0f - bright) * (1.0f - bright)},
        {(1.0f - dark) * (1.0f - dark), 0.5f},
        {(1.0f - bright) * (1.0f - bright), 0.5f},
        {1.0f - L, 0.5f},
        {0.5f, 0.7f},   // the synthetic exposure re-made from the master
    };
    ASSERT_EQ(log.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(log.calls[i].from, expected[i].first) << i;
        EXPECT_FLOAT_EQ(log.calls[i].to, expected[i].second) << i;
    }
    EXPECT_EQ(MP_GetDebugOutput(), 1);   // as before the run

    // Without a pass nothing is normalised; a series with only the master is
    // re-exposed and put back all the same.
    CExposureSeries single;
    Add(single, 64, 48, 20000, true);
    const float Ls = MP_UI_GetAverageLuminance(64.0f, 48.0f, single.m_vExposures[0]->m_pImage);
    log.calls.clear();
    MP_UI_SetDebugOutput(0);
    single.Align(2, true, true, true, false, false, 0.5f, 0.5f, false, 1, true, nullptr, false);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_FLOAT_EQ(log.calls[0].to, 1.0f - Ls);
    EXPECT_FLOAT_EQ(log.calls[1].from, 1.0f - Ls);
    EXPECT_EQ(MP_GetDebugOutput(), 0);
}

TEST_F(SeriesAlign, WithoutAMasterNothingIsReExposed)
{
    CExposureSeries s;
    Add(s, 64, 48, 1000);
    Add(s, 64, 48, 30000);
    SReExposeLog log;
    s.Align(1, true, false, false, true, false, 0.5f, 0.5f, false, 1, false, nullptr, false);
    EXPECT_TRUE(log.calls.empty());
}

// The preparation step aligns from round 2 on with detail, so without the
// genetic rounds the detail pass never runs.
TEST_F(SeriesAlign, PreparationRunsTheDetailPassOnlyInGeneticRounds)
{
    CRawSettingsScope raw;
    raw.S.bAlignment = true;
    raw.S.bAlignmentDisplacement = true;
    raw.S.bAlignmentDetail = true;
    raw.S.bAlignmentAutoCrop = false;
    const QString detailText = QStringLiteral("Berechne Detail-Bildausrichtung");
    for (const bool genetic : {false, true}) {
        raw.S.bAlignmentAlignGenetic = genetic;
        raw.Publish();
        CExposureSeries s;
        Add(s, 64, 48, 30000, true);
        Add(s, 64, 48, 20000);
        CProgressRecorder progress({6});
        s.PrepareSeries(nullptr, true);
        EXPECT_EQ(progress.Contains(detailText), genetic) << genetic;
        EXPECT_TRUE(progress.Contains(QStringLiteral("Berechne Verschiebungs-Bildausrichtung")));
    }
    // the single-pass detail command (first detail round 1) runs it at once
    CExposureSeries s;
    Add(s, 64, 48, 30000, true);
    Add(s, 64, 48, 20000);
    CProgressRecorder progress({6});
    s.Align(1, false, false, false, true, false, 0.5f, 0.5f, false, 1, false, nullptr, false);
    EXPECT_TRUE(progress.Contains(detailText));
}

// ---- Alignment end to end ---------------------------------------------------------------------

// Smooth texture with enough structure for the threshold bitmaps.
double Texture(double x, double y)
{
    return 0.5 + 0.2 * std::sin(x * 0.071 + std::cos(y * 0.05)) * std::cos(y * 0.063) +
           0.15 * std::sin((x + 2 * y) * 0.031) + 0.1 * std::cos((x - y) * 0.11);
}

// The scene (green) seen through a zoom by `scale` and a turn by `degrees`
// about the centre and a shift by (dx, dy); red and blue hold the coordinates
// of the pixel's source in the master's frame (plus 100, times 50).
void Transformed(CExposure* e, double scale, double dx, double dy, double degrees = 0.0)
{
    const int w = e->m_iWidth, h = e->m_iHeight;
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a) * scale, si = std::sin(a) * scale;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = x - w / 2.0, v = y - h / 2.0;
            const double sx = c * u - si * v + w / 2.0 + dx, sy = si * u + c * v + h / 2.0 + dy;
            uint16_t* p = e->m_pImage + (size_t(y) * w + x) * 3;
            p[0] = uint16_t(std::lround((sx + 100.0) * 50.0));
            p[1] = uint16_t(std::lround(std::clamp(Texture(sx, sy), 0.0, 1.0) * 60000.0));
            p[2] = uint16_t(std::lround((sy + 100.0) * 50.0));
        }
}

// One round of zoom and shift passes on a zoomed and shifted frame: every
// point of the kept rectangle, edges included, holds the master's point.
TEST_F(SeriesAlign, NoKeptPixelIsAnUnalignedEdgeRow)
{
    constexpr int w = 720, h = 600;
    CExposureSeries s;
    CExposure* master = Add(s, w, h, 0, true);
    Transformed(master, 1.0, 0.0, 0.0);
    CExposure* moved = Add(s, w, h, 0);
    Transformed(moved, 0.985, -6.0, -5.0);
    MP_UI_SetAlignMTBSize(6);
    s.Align(2, true, false, true, false, false, 1.0f, 0.5f, false, 1, false, nullptr, false);

    // points inside the kept rectangle hold the master's points
    ASSERT_EQ(moved->m_iWidth, s.m_iWidth);
    EXPECT_LT(s.m_iWidth, w);   // cropped
    double worst = 0.0;
    for (int y = 0; y < s.m_iHeight; ++y)
        for (int x = 0; x < s.m_iWidth; ++x) {
            const uint16_t* p = moved->m_pImage + (size_t(y) * s.m_iWidth + x) * 3;
            const uint16_t* q = master->m_pImage + (size_t(y) * s.m_iWidth + x) * 3;
            worst = std::max({worst, std::abs(p[0] - q[0]) / 50.0, std::abs(p[2] - q[2]) / 50.0});
        }
    EXPECT_LT(worst, 2.0);
}

// Rounds of zoom, shift and rotation passes on frames that are zoomed, turned
// and shifted, each in a series of its own and all three in one: the strips
// the passes of every round leave at the edges are carried along by the later
// passes, and no kept pixel holds one.
TEST_F(SeriesAlign, NoKeptPixelHoldsAStripOfAnyRound)
{
    constexpr int w = 720, h = 600;
    struct SMove
    {
        double scale, dx, dy, degrees;
    };
    const SMove moves[] = {
        {0.975, -9.0, 4.0, 1.2},
        {1.02, 12.0, 7.0, -0.8},
        {0.99, 15.0, -11.0, 1.5},
    };
    std::vector<std::vector<SMove>> series;
    for (const SMove& m : moves)
        series.push_back({m});
    series.push_back({moves[0], moves[1], moves[2]});
    MP_UI_SetAlignMTBSize(6);
    for (size_t c = 0; c < series.size(); ++c) {
        CExposureSeries s;
        CExposure* master = Add(s, w, h, 0, true);
        Transformed(master, 1.0, 0.0, 0.0);
        std::vector<CExposure*> frames;
        for (const SMove& m : series[c]) {
            frames.push_back(Add(s, w, h, 0));
            Transformed(frames.back(), m.scale, m.dx, m.dy, m.degrees);
        }
        s.Align(2, true, true, true, false, false, 1.0f, 0.5f, false, 1, true, nullptr, false);

        EXPECT_LT(s.m_iWidth, w - 10) << c;   // the moves leave strips to cut
        for (size_t f = 0; f < frames.size(); ++f) {
            const CExposure* moved = frames[f];
            ASSERT_EQ(moved->m_iWidth, s.m_iWidth);
            ASSERT_EQ(moved->m_iHeight, s.m_iHeight);
            double worst = 0.0;
            int wx = 0, wy = 0;
            for (int y = 0; y < s.m_iHeight; ++y)
                for (int x = 0; x < s.m_iWidth; ++x) {
                    const uint16_t* p = moved->m_pImage + (size_t(y) * s.m_iWidth + x) * 3;
                    const uint16_t* q = master->m_pImage + (size_t(y) * s.m_iWidth + x) * 3;
                    const double e = std::hypot((p[0] - q[0]) / 50.0, (p[2] - q[2]) / 50.0);
                    if (e > worst) {
                        worst = e;
                        wx = x;
                        wy = y;
                    }
                }
            EXPECT_LT(worst, 1.0) << "series " << c << " frame " << f << " at (" << wx << ", " << wy << ") of "
                                  << s.m_iWidth << " x " << s.m_iHeight;
        }
    }
}

// Every accepted pass moves the strips of the earlier ones along with the
// picture: per side they add up, within the image's extent; a shift out over
// an edge narrows the strip there by as much.
TEST_F(SeriesAlign, PassMarginsAddUp)
{
    struct SCase
    {
        int rects[3][4];   // zoom, shift, rotation
        int expected[4];   // left, top, right, bottom
    };
    const SCase cases[] = {
        {{{1, 0, 708, 590}, {-1, -1, 719, 599}, {0, 0, 720, 600}}, {0, 0, 13, 11}},
        {{{6, 5, 714, 595}, {9, -4, 729, 596}, {2, 3, 717, 598}}, {17, 4, 3, 11}},
        {{{0, 0, 720, 600}, {-30, 0, 690, 600}, {0, 0, 720, 600}}, {0, 0, 30, 0}},
        {{{0, 0, 720, 600}, {0, 0, 720, 600}, {0, 0, 720, 600}}, {0, 0, 0, 0}},
        {{{400, 0, 720, 600}, {300, 0, 720, 300}, {0, 0, 720, 200}}, {700, 0, 0, 600}},
    };
    for (const SCase& c : cases) {
        int margins[4] = {0, 0, 0, 0};
        for (const auto& r : c.rects)
            AddPassMargins(720, 600, r[0], r[1], r[2], r[3], margins);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(margins[k], c.expected[k]) << c.rects[0][0] << " side " << k;
    }
}

}  // namespace
