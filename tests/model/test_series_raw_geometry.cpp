/*
 * Checks how CExposureSeries carries the geometry values of a RAW record over to the weight maps
 * of its exposures. A neutral record is the starting point, and each test moves chosen values away
 * from 0.5 and calls the series. A recorder hooked into the dispatcher copies the size, debug
 * state and parameter rows of the geometry kernel runs, while map snapshots and progress fractions
 * show the effect on the data. The observer and the debug output are global state, so the recorder
 * and the fixture put them back when they end.
 */
#include "model/exposure_series.h"

#include "model/raw_module_data.h"

#include "engine/imaging/mp_resample.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include "support/progress_recorder.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Width and height differ, so a call that swaps them shows up in the recorded run sizes.
constexpr int kSeriesRawGeometryW = 90, kSeriesRawGeometryH = 60;
using D = SRawModuleData;

// RAW geometry runs seen at the dispatcher while it lives.
struct GeometryRecorder
{
    struct SRun
    {
        int width, height, debug;
        float rows[10][4];
    };
    std::vector<SRun> runs;
    // The dispatcher keeps the address of this object as its context. The destructor has to clear
    // it, or a later kernel run would write into a dead recorder, and copying is deleted because a
    // copy's destructor would unregister the original.
    GeometryRecorder() { MP_SetDispatchObserver(Record, this); }
    ~GeometryRecorder() { MP_SetDispatchObserver(nullptr, nullptr); }
    GeometryRecorder(const GeometryRecorder&) = delete;
    GeometryRecorder& operator=(const GeometryRecorder&) = delete;
    static void Record(const char* name, int w, int h, const MP_Params* p, void* ctx)
    {
        // Other kernels pass through the same observer and are dropped here. The null test comes
        // first because the rows are read from p below.
        if (!p || std::strcmp(name, "MP_calcPixelRAWGeometry") != 0)
            return;
        SRun run{w, h, MP_GetDebugOutput(), {}};
        // The rows are copied by value, so the tests can read them after the dispatch has
        // returned, whatever the caller does with its parameters.
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < 4; ++k)
                run.rows[r][k] = p->p[r][k];
        static_cast<GeometryRecorder*>(ctx)->runs.push_back(run);
    }
};

// The twelve values that decide whether a record has geometry. NeutralGeometry resets exactly
// these, and the threshold test moves them one at a time.
const D::EValueFloat kGeometry[] = {D::eDISTORTION_LENS,     D::eDISTORTION_VERTICAL, D::eDISTORTION_HORIZONTAL,
                                    D::eDISTORTION_ROTATE,   D::eDISTORTION_ZOOM,     D::eDISTORTION_ASPECT,
                                    D::eDISTORTION_SCROLLH,  D::eDISTORTION_SCROLLV,  D::eDISTORTION_TRAPEZH,
                                    D::eDISTORTION_TRAPEZV,  D::eDISTORTION_STRETCHV, D::eDISTORTION_STRETCHH};

// Every geometry value neutral, everything else (vignette, auto-fit and
// panorama included) far from its reset value.
D NeutralGeometry()
{
    D d;
    // The order matters: the first loop sets every float value to 0.9, geometry included, and the
    // second brings the geometry back to 0.5. Swapped, no value would stay neutral.
    for (int id = 0; id < D::kFloatValueCount; ++id)
        d.SetValue(D::EValueFloat(id), 0.9f);
    for (D::EValueFloat id : kGeometry)
        d.SetValue(id, 0.5f);
    d.SetFlag(D::eDISTORTION_AUTOFIT, true);
    d.SetFlag(D::ePANORAMA_MODE, true);
    return d;
}

// Copies the buffer, so a snapshot survives in-place changes and vectors compare by content. m
// must point to at least w * h elements.
std::vector<int16_t> SeriesRawGeometryMap(const int16_t* m, int w, int h) { return std::vector<int16_t>(m, m + size_t(w) * h); }

class SeriesRawGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        float fw = 0.0f, fh = 0.0f;
        // The preview size comes from the engine, not from a constant, and is cut down to whole
        // pixels. The allocation in SetUp and the expected previews in the tests both use it.
        MP_CalcPreviewSize(float(kSeriesRawGeometryW), float(kSeriesRawGeometryH), MP_GetPreviewMegapixels(), &fw, &fh, nullptr);
        m_iPw = int(fw);
        m_iPh = int(fh);
        // 0 painted, 1 unpainted, 2 painted without a preview map.
        for (int i = 0; i < 3; ++i) {
            auto e = TestExposures::Allocated(kSeriesRawGeometryW, kSeriesRawGeometryH, m_iPw, m_iPh);
            ASSERT_TRUE(e);
            // The painted pattern runs from -30000 (k = 0) to at most 29999, so it fits int16_t
            // and has both signs. The cast to int comes before the subtraction, otherwise the
            // unsigned size_t would wrap instead of going negative.
            for (size_t k = 0; k < size_t(kSeriesRawGeometryW) * kSeriesRawGeometryH; ++k)
                e->m_pManualWeight[k] = i == 1 ? 0 : int16_t(int(k * 29 % 60000) - 30000);
            // A constant marker that does not match the full map, so a preview that was rebuilt
            // can be told from one left alone.
            for (size_t k = 0; k < size_t(m_iPw) * m_iPh; ++k)
                e->m_pManualWeightPreview[k] = 0x1234;
            m_Series.AppendExposure(e.release());
        }
        CExposure* e2 = m_Series.m_vExposures[2];
        // The pointer is cleared right after the free, because null is what Maps() and the tests
        // take to mean that there is no preview.
        std::free(e2->m_pManualWeightPreview);
        e2->m_pManualWeightPreview = nullptr;
        // Debug output is on before each test, so the tests can see that it is 0 during a geometry
        // run and 1 again afterwards.
        MP_UI_SetDebugOutput(1);
    }
    void TearDown() override
    {
        MP_UI_SetDebugOutput(0);
    }
    // Snapshots are packed without gaps: index 0 and 1 are the full map and preview of exposure 0,
    // 2 and 3 those of exposure 1, and 4 is the full map of exposure 2, which has no preview.
    std::vector<std::vector<int16_t>> Maps() const
    {
        std::vector<std::vector<int16_t>> out;
        for (const CExposure* e : m_Series.m_vExposures) {
            out.push_back(SeriesRawGeometryMap(e->m_pManualWeight, kSeriesRawGeometryW, kSeriesRawGeometryH));
            if (e->m_pManualWeightPreview)
                out.push_back(SeriesRawGeometryMap(e->m_pManualWeightPreview, m_iPw, m_iPh));
        }
        return out;
    }

    CExposureSeries m_Series;
    int m_iPw = 0, m_iPh = 0;
};

TEST(RawGeometryTest, OnlyGeometryValuesAwayFromTheMiddleCount)
{
    EXPECT_FALSE(CExposureSeries::HasRawGeometry(NeutralGeometry()));
    struct Case
    {
        float offset;
        bool geometry;
    };
    // The offsets bracket a tolerance of about 0.0001 around 0.5 on both sides: 0.50011 and
    // 0.49989 count as geometry, 0.50009 and 0.49991 do not.
    const Case cases[] = {{0.00011f, true}, {-0.00011f, true}, {0.00009f, false}, {-0.00009f, false}, {0.3f, true}};
    for (D::EValueFloat id : kGeometry)
        for (const Case& c : cases) {
            D d = NeutralGeometry();
            d.SetValue(id, 0.5f + c.offset);
            EXPECT_EQ(CExposureSeries::HasRawGeometry(d), c.geometry) << D::GetValueName(id).toStdString() << " "
                                                                       << c.offset;
        }
    // A cell outside 0..1 is read clamped: 1.5 counts as 1.0, and -3 as 0.
    D d = NeutralGeometry();
    *d.GetFloatCell(D::eDISTORTION_ZOOM) = -3.0f;
    EXPECT_TRUE(CExposureSeries::HasRawGeometry(d));
}

TEST_F(SeriesRawGeometry, NeutralRecordChangesNothingAndSetsNoProgress)
{
    CProgressRecorder progress{22};
    GeometryRecorder geometry;
    const auto before = Maps();
    m_Series.ApplyRawGeometryToWeightMaps(NeutralGeometry());
    EXPECT_TRUE(geometry.runs.empty());
    EXPECT_EQ(Maps(), before);
    EXPECT_TRUE(progress.Fractions(22).empty());
    EXPECT_EQ(MP_GetDebugOutput(), 1);
}

TEST_F(SeriesRawGeometry, EveryPaintedMapRunsWithTheGeometryRowsAndPreviewsFollow)
{
    D d = NeutralGeometry();
    // The twelve values are all different, so a value written to the wrong row or column fails the
    // comparison below.
    const struct
    {
        D::EValueFloat id;
        float value;
    } values[] = {{D::eDISTORTION_LENS, 0.6f},     {D::eDISTORTION_VERTICAL, 0.3f},  {D::eDISTORTION_HORIZONTAL, 0.7f},
                  {D::eDISTORTION_ROTATE, 0.55f},  {D::eDISTORTION_ZOOM, 0.8f},      {D::eDISTORTION_ASPECT, 0.45f},
                  {D::eDISTORTION_SCROLLH, 0.2f},  {D::eDISTORTION_SCROLLV, 0.9f},   {D::eDISTORTION_TRAPEZH, 0.35f},
                  {D::eDISTORTION_TRAPEZV, 0.65f}, {D::eDISTORTION_STRETCHV, 0.25f}, {D::eDISTORTION_STRETCHH, 0.75f}};
    for (const auto& v : values)
        d.SetValue(v.id, v.value);
    // Most values arrive unchanged, but zoom is stored as its distance from the middle, 0.8 - 0.5
    // = 0.3. Row 9 holds vertical trapezoid, horizontal trapezoid, horizontal stretch and vertical
    // stretch, in that order, which is not the order of kGeometry.
    const struct
    {
        int row, column;
        float value;
    } rows[] = {{0, 0, 0.6f},  {1, 0, 0.3f}, {2, 0, 0.7f}, {3, 0, 0.55f}, {4, 0, 0.8f - 0.5f},
                {5, 0, 0.45f}, {6, 0, 0.2f}, {6, 1, 0.9f}, {7, 0, 0.5f},  {7, 1, 0.5f},
                {8, 0, 1.0f},  {9, 0, 0.65f}, {9, 1, 0.35f}, {9, 2, 0.75f}, {9, 3, 0.25f}};

    CProgressRecorder progress{22};
    GeometryRecorder geometry;
    const auto maps = Maps();
    m_Series.ApplyRawGeometryToWeightMaps(d);

    // Exposures 0 and 2; the unpainted map of exposure 1 is left alone.
    ASSERT_EQ(geometry.runs.size(), 2u);
    for (const auto& run : geometry.runs) {
        EXPECT_EQ(run.width, kSeriesRawGeometryW);
        EXPECT_EQ(run.height, kSeriesRawGeometryH);
        EXPECT_EQ(run.debug, 0);
        for (const auto& r : rows)
            EXPECT_FLOAT_EQ(run.rows[r.row][r.column], r.value) << r.row << "," << r.column;
    }
    EXPECT_EQ(MP_GetDebugOutput(), 1);

    // The painted maps are mapped, the unpainted one is left alone, and every
    // preview map is rebuilt from its full map (the unpainted one too).
    for (int i = 0; i < 3; ++i) {
        const CExposure* e = m_Series.m_vExposures[i];
        if (i == 1)
            EXPECT_EQ(SeriesRawGeometryMap(e->m_pManualWeight, kSeriesRawGeometryW, kSeriesRawGeometryH), std::vector<int16_t>(size_t(kSeriesRawGeometryW) * kSeriesRawGeometryH, 0));
        else
            EXPECT_NE(SeriesRawGeometryMap(e->m_pManualWeight, kSeriesRawGeometryW, kSeriesRawGeometryH), maps[i == 0 ? 0 : 4]);
        if (!e->m_pManualWeightPreview)
            continue;
        // The expected preview is resampled from the full map as it stands after the call, so this
        // also fails if previews are built before the geometry is applied.
        std::vector<int16_t> expected(size_t(m_iPw) * m_iPh);
        MP_ResampleRegionCentered(float(m_iPw), float(m_iPh), float(m_iPw), float(kSeriesRawGeometryW), float(kSeriesRawGeometryH), 0.0f, 0.0f, float(kSeriesRawGeometryW),
                                  float(kSeriesRawGeometryH), e->m_pManualWeight, expected.data());
        EXPECT_EQ(SeriesRawGeometryMap(e->m_pManualWeightPreview, m_iPw, m_iPh), expected) << i;
    }
    const std::vector<float> fractions = progress.Fractions(22);
    // One step per exposure, the unpainted one included, across the last tenth: 0.9333, 0.9667 and
    // 1.0. A closing 1.0 follows.
    ASSERT_EQ(fractions.size(), 4u);
    EXPECT_FLOAT_EQ(fractions[0], 0.9f + 0.1f / 3.0f);
    EXPECT_FLOAT_EQ(fractions[1], 0.9f + 0.2f / 3.0f);
    EXPECT_FLOAT_EQ(fractions[2], 1.0f);
    EXPECT_FLOAT_EQ(fractions[3], 1.0f);
}

TEST_F(SeriesRawGeometry, NothingHappensWithoutAWorkImageOrForAnExposureOfAnotherSize)
{
    D d = NeutralGeometry();
    d.SetValue(D::eDISTORTION_ROTATE, 0.7f);
    CProgressRecorder progress{22};
    GeometryRecorder geometry;
    const auto before = Maps();

    // Beyond the engine's pixel limit the work image is refused.
    m_Series.m_iWidth = 32767;
    m_Series.m_iHeight = 32767;
    m_Series.ApplyRawGeometryToWeightMaps(d);
    m_Series.m_iWidth = kSeriesRawGeometryW;
    m_Series.m_iHeight = kSeriesRawGeometryH;
    EXPECT_TRUE(geometry.runs.empty());
    EXPECT_EQ(Maps(), before);
    EXPECT_TRUE(progress.Fractions(22).empty());

    // An exposure that is not of the series' size is passed over, not over-read.
    m_Series.m_vExposures[0]->m_iWidth = kSeriesRawGeometryW - 1;
    m_Series.ApplyRawGeometryToWeightMaps(d);
    m_Series.m_vExposures[0]->m_iWidth = kSeriesRawGeometryW;
    EXPECT_EQ(geometry.runs.size(), 1u);
    EXPECT_EQ(SeriesRawGeometryMap(m_Series.m_vExposures[0]->m_pManualWeightPreview, m_iPw, m_iPh), before[1]);
    EXPECT_EQ(progress.Fractions(22).size(), 4u);
}

TEST(RawGeometryTest, AMapGoesThroughTheWorkImageWithAnOffset)
{
    D d = NeutralGeometry();
    d.SetValue(D::eDISTORTION_LENS, 0.2f);
    const int w = 7, h = 5;
    std::vector<int16_t> map(size_t(w) * h, 0);
    // Three channels per pixel, 105 elements here. The filler 77 shows that an all-zero map
    // returns before the work image is written.
    std::vector<uint16_t> work(map.size() * 3, 77);
    GeometryRecorder geometry;

    CExposureSeries::ApplyRawGeometryToMap(d, w, h, map.data(), work.data());
    EXPECT_TRUE(geometry.runs.empty());
    EXPECT_EQ(work, std::vector<uint16_t>(map.size() * 3, 77));

    // Both ends of the int16_t range are painted, in the first and last cells. With the offset of
    // 32768 they become 0 and 65535, and 5 becomes 32773, so no weight is lost in uint16_t.
    map[0] = -32768;
    map[3] = 5;
    map[34] = 32767;
    const std::vector<int16_t> painted = map;
    CExposureSeries::ApplyRawGeometryToMap(d, w, h, map.data(), work.data());
    ASSERT_EQ(geometry.runs.size(), 1u);
    EXPECT_FLOAT_EQ(geometry.runs[0].rows[0][0], 0.2f);
    // The map comes back from the mapped work image: three equal channels
    // less the offset.
    EXPECT_NE(map, painted);
    for (size_t i = 0; i < map.size(); ++i) {
        ASSERT_EQ(work[3 * i], work[3 * i + 1]) << i;
        ASSERT_EQ(work[3 * i], work[3 * i + 2]) << i;
        ASSERT_EQ(map[i], int16_t(int(work[3 * i]) - 32768)) << i;
    }
}

TEST_F(SeriesRawGeometry, APaintedDotInAWeightMapFollowsTheRotatedImage)
{
    D d = NeutralGeometry();
    d.SetFlag(D::eDISTORTION_AUTOFIT, false);
    d.SetValue(D::eDISTORTION_ROTATE, 0.8f);
    CExposure* e = m_Series.m_vExposures[0];
    std::vector<uint16_t> image(size_t(kSeriesRawGeometryW) * kSeriesRawGeometryH * 3, 0);
    std::fill(e->m_pManualWeight, e->m_pManualWeight + size_t(kSeriesRawGeometryW) * kSeriesRawGeometryH, int16_t(0));
    // A 3 x 3 dot with 30000 in the centre and 15000 around it, so there is one clear maximum to
    // follow. The image gets the same numbers in its three channels, without the offset that the
    // weight map goes through.
    for (int y = 9; y <= 11; ++y)
        for (int x = 70; x <= 72; ++x) {
            const int v = y == 10 && x == 71 ? 30000 : 15000;
            e->m_pManualWeight[size_t(y) * kSeriesRawGeometryW + x] = int16_t(v);
            for (int c = 0; c < 3; ++c)
                image[(size_t(y) * kSeriesRawGeometryW + x) * 3 + c] = uint16_t(v);
        }
    m_Series.ApplyRawGeometryToWeightMaps(d);

    MP_Params p;
    // Zeroed first, so fields that the next two calls leave alone have a defined value. The
    // geometry rows are set after the initialisation, which could otherwise overwrite them.
    std::memset(&p, 0, sizeof p);
    MP_InitParams(&p, kSeriesRawGeometryW, kSeriesRawGeometryH, kSeriesRawGeometryW, kSeriesRawGeometryH);
    CExposureSeries::SetRAWGeometryRows(d, &p);
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelRAWGeometry", kSeriesRawGeometryW, kSeriesRawGeometryH, image.data(), image.data(), 6, 6, &p, -1, 0.0f,
                                  0.0f),
              0);
    // Finds the first largest element and turns its index into x and y: index 971 gives 971 % 90 =
    // 71 and 971 / 90 = 10, where the dot starts.
    auto peak = [](auto get) {
        int best = 0;
        for (int i = 1; i < kSeriesRawGeometryW * kSeriesRawGeometryH; ++i)
            if (get(i) > get(best))
                best = i;
        return std::make_pair(best % kSeriesRawGeometryW, best / kSeriesRawGeometryW);
    };
    const auto moved = peak([&](int i) { return int(image[3 * size_t(i)]); });
    // Without this check the comparison below would also pass if neither the image nor the map had
    // moved.
    EXPECT_NE(moved, std::make_pair(71, 10));
    EXPECT_EQ(peak([&](int i) { return int(e->m_pManualWeight[i]); }), moved);
}

} // namespace
