/*
 * Checks the banded tasks that fill shared lookup tables, grey planes and float images, and the
 * passes that blend an effect image over its source. A test links an SOperatorJob and an MP_Params
 * record to a TaskFuncParams, then either hands it to MP_MT_RunGrey16Bands with a range and a band
 * count, or sets y0 and y1 itself and calls the task. The tables are globals that several tasks
 * write, so a result still needed is copied before the next task runs. Expected values come from
 * formulas, from another band count or from the per-pixel functions.
 */
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace grey16_toolkit_bands_test {

namespace {

using SharedBandImage = std::vector<unsigned short>;

class SharedBandTasks : public optest::OperatorTest
{
};

// The seed fixes the sequence, so within a run the same n and seed give the same image; source and
// effect use different seeds so that they differ. n counts single values: an RGB image needs w * h
// * 3.
SharedBandImage MakeSharedBandNoise(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 65535);
    SharedBandImage m(n);
    for (auto& v : m)
        v = static_cast<unsigned short>(d(rng));
    return m;
}

// Runs a table task over 0..65536 in n bands with the given job and record.
void RunSharedTableBands(TaskFunc func, SOperatorJob* job, MP_Params* params, int n)
{
    // y0 and y1 stay zero in this template, since the runner gets the range and the band count as
    // arguments. job and params may be null for a task that needs neither, such as the two sine
    // fills.
    TaskFuncParams t{};
    t.job = job;
    t.params = params;
    MP_MT_RunGrey16Bands(func, &t, MP_CURVE_TABLE_SIZE, n);
}

void SetSharedBandSpline(MP_Params* p, int row)
{
    const float pts[12] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.2f, 0.6f, 0.7f, 0.8f, 0.95f, 1.0f, 0.6f};
    std::memcpy(p->p[row], pts, sizeof pts);
}

} // namespace

TEST_F(SharedBandTasks, SineTablesFollowTheirOwnSteps)
{
    // Both sine fills write g_afSharedLUT, so the first result is copied out before the second
    // replaces it. One step is about 2 * pi / 65535, which puts index 16384 at 1.5708, a quarter
    // turn, where the sine is 1.
    RunSharedTableBands(MP_FillSinTableBand, nullptr, nullptr, 8);
    std::vector<float> sinTable(g_afSharedLUT, g_afSharedLUT + 65536);
    EXPECT_EQ(sinTable[0], 0.0f);
    EXPECT_FLOAT_EQ(sinTable[16384], std::sin(16384.0f * 9.5875264e-05f));
    EXPECT_NEAR(sinTable[65535 / 4], 1.0f, 1e-6f);
    RunSharedTableBands(MP_FillSineLUTBand, nullptr, nullptr, 3);
    int differing = 0;
    for (int i = 0; i < 65536; ++i) {
        // The tolerance covers single precision rounding but not a wrong step: 2 * pi / 65536
        // would already be off by nearly 1e-4 at the end of the table.
        ASSERT_NEAR(g_afSharedLUT[i], sinTable[size_t(i)], 2e-6f) << i;
        differing += g_afSharedLUT[i] != sinTable[size_t(i)];
    }
    // The two formulas round differently: both tables are needed.
    EXPECT_GT(differing, 0);
}

TEST_F(SharedBandTasks, TableTasksGiveTheSameBytesForAnyBandCount)
{
    struct Case { const char* name; TaskFunc func; float* table; };
    // Each task is paired with the table it writes. A wrong pairing would leave the fill value in
    // place and fail the count below.
    const Case cases[] = {{"sin", MP_FillSinTableBand, g_afSharedLUT},
                          {"sine", MP_FillSineLUTBand, g_afSharedLUT},
                          {"spline", MP_FillSplineTableBand, g_afSharedLUT},
                          {"splinemask", MP_FillSplineMaskTableBand, g_afSharedLUT2},
                          {"curve", MP_FillCurveTableBand, g_afSharedLUT2},
                          {"power", MP_FillPowerTableBand, g_afSharedLUT}};
    MP_Params params{};
    SetSharedBandSpline(&params, 2);
    SetSharedBandSpline(&params, 3);
    params.p[2][3] = 0.9f;  // the curve row differs from the spline row
    SOperatorJob job{};
    job.exponent = 2.2f;
    for (const Case& c : cases) {
        std::vector<std::vector<float>> results;
        for (int bands : {1, 3, 8, 64}) {
            // -7 marks entries that no band has written, so one left over after the run shows a
            // gap between bands.
            std::fill(c.table, c.table + 65536, -7.0f);
            RunSharedTableBands(c.func, &job, &params, bands);
            results.emplace_back(c.table, c.table + 65536);
            EXPECT_EQ(std::count(results.back().begin(), results.back().end(), -7.0f), 0) << c.name;
        }
        // The one-band result is the reference. Exact equality means that an entry may not depend
        // on where its band began, as a running sum restarted in each band would.
        for (size_t i = 1; i < results.size(); ++i)
            EXPECT_TRUE(results[i] == results[0]) << c.name;
    }
    // Row 3 and row 2 make different curves.
    RunSharedTableBands(MP_FillSplineMaskTableBand, &job, &params, 8);
    // Both tasks write g_afSharedLUT2, so the first table is copied before the second run. The
    // second knot, 0.9 in row 2 against 0.3 in row 3, is what sets them apart.
    const std::vector<float> mask(g_afSharedLUT2, g_afSharedLUT2 + 65536);
    RunSharedTableBands(MP_FillCurveTableBand, &job, &params, 8);
    EXPECT_FALSE(mask == std::vector<float>(g_afSharedLUT2, g_afSharedLUT2 + 65536));

    RunSharedTableBands(MP_FillPowerTableBand, &job, &params, 8);
    EXPECT_EQ(g_afSharedLUT[0], 0.0f);
    // 65537 / 2^32 equals 1 / 65535 within single precision, so index 65535 becomes 1. Index 32768
    // becomes about 0.500008, hence the looser check against 0.5 below.
    EXPECT_FLOAT_EQ(g_afSharedLUT[65535], std::pow(65535.0f * (65537.0f / 4294967296.0f), 2.2f));
    EXPECT_NEAR(g_afSharedLUT[32768], std::pow(0.5f, 2.2f), 1e-4f);
}

TEST_F(SharedBandTasks, GaussWeightTableCoversRowsOfTheRadius)
{
    SOperatorJob job{};
    job.kernelsize = 3;
    // The entry at (a, b) is g_afExpLUT at (a * a + b * b) * tableconstant. With 1000, (1, 2)
    // reads index 5 * 1000 = 5000 and the corner (-3, -3) reads 18 * 1000 = 18000.
    job.tableconstant = 1000.0f;
    // -1 shows what the task leaves alone: with radius 3, the entries at distance 4 must still
    // hold it.
    std::fill(g_afWeightTable2D, g_afWeightTable2D + MP_WEIGHT_TABLE_2D_SIDE * MP_WEIGHT_TABLE_2D_SIDE, -1.0f);
    TaskFuncParams t{};
    t.job = &job;
    // Rows -3..3 in two overlapping ranges, as neighbouring bands may share one.
    t.y0 = -3;
    // y1 is exclusive, so this call fills rows -3 to 0 and the next one rows 0 to 3; row 0 is
    // written twice with the same values.
    t.y1 = 1;
    MP_FillGaussWeightTableBand(t);
    t.y0 = 0;
    t.y1 = 4;
    MP_FillGaussWeightTableBand(t);
    EXPECT_EQ(MP_WeightTable2D(0, 0), g_afExpLUT[0]);
    EXPECT_EQ(MP_WeightTable2D(1, 2), g_afExpLUT[5000]);
    EXPECT_EQ(MP_WeightTable2D(-3, -3), g_afExpLUT[18000]);
    EXPECT_EQ(MP_WeightTable2D(3, 0), g_afExpLUT[9000]);
    EXPECT_EQ(MP_WeightTable2D(4, 0), -1.0f);
    EXPECT_EQ(MP_WeightTable2D(0, 4), -1.0f);
}

TEST_F(SharedBandTasks, LuminanceMapsAndWeightedFloats)
{
    MP_Params params{};
    // Scaled by 16384 and cut to integers the weights are 4898, 9617 and 1867. They add up to
    // 16382, so white gives 65535 * 16382 >> 14 = 65527 and not 65535.
    params.lumr = 0.299f;
    params.lumg = 0.587f;
    params.lumb = 0.114f;
    // 16384 is 1 << 14, so a pixel with this value in a single channel yields exactly the integer
    // weight of that channel.
    const SharedBandImage rgb = {16384, 0, 0, 0, 16384, 0, 0, 0, 16384, 65535, 65535, 65535};
    const SharedBandImage colmap = {10000, 10000, 10000, 0, 32767, 0, 0, 0, 0, 10000, 10000, 10000};
    SharedBandImage grey(4);
    SOperatorJob job{};
    job.width = 4;
    job.height = 1;
    job.source = rgb.data();
    job.lummap16 = grey.data();
    TaskFuncParams t{};
    t.job = &job;
    t.params = &params;
    t.y0 = 0;
    t.y1 = 1;
    MP_FillGrey16LuminanceBand(t);
    EXPECT_EQ(grey, (SharedBandImage{4898, 9617, 1867, (65535 * (4898 + 9617 + 1867)) >> 14}));

    // Without a second image, or without positive flags, the 14-bit weights.
    MP_FillLocalContrastGrey16Band(t);
    EXPECT_EQ(grey[0], 4898);
    // The second image alone changes nothing; its values become the weights once the flags are set
    // as well.
    job.colmap = colmap.data();
    MP_FillLocalContrastGrey16Band(t);
    EXPECT_EQ(grey[0], 4898);
    MP_UI_SetLuminancePerPixelFlags(0x2221);
    MP_FillLocalContrastGrey16Band(t);
    // The second image's values act as 15-bit weights: the first pixel gives 5000, the second
    // 16383, the third 0 because its weights are 0, and white with three weights of 10000 gives
    // 59999.
    EXPECT_EQ(grey, (SharedBandImage{(16384 * 10000) >> 15, (16384 * 32767) >> 15, 0, (65535 * 30000) >> 15}));

    for (int i = 0; i < 65536; ++i)
        g_afSharedLUT[i] = static_cast<float>(i) + 0.5f;
    // Four floats per pixel: the three source channels unscaled, then the table entry at the
    // luminance. The luminance follows the 14-bit weights although colmap is still set.
    std::vector<float> floats(16, -1.0f);
    job.floatimage = floats.data();
    MP_FillWeightedFloatRGBBand(t);
    EXPECT_EQ(floats, (std::vector<float>{16384, 0, 0, 4898.5f, 0, 16384, 0, 9617.5f, 0, 0, 16384, 1867.5f, 65535,
                                          65535, 65535, float((65535 * (4898 + 9617 + 1867)) >> 14) + 0.5f}));
    // Weights far above 1 (a damaged record) read the last entry, never past it.
    params.lumr = params.lumg = params.lumb = 3.0f;
    MP_FillWeightedFloatRGBBand(t);
    EXPECT_EQ(floats[15], 65535.5f);
}

TEST_F(SharedBandTasks, BlendPassKeepsSourceOutsideShapesAndMayWriteIntoEffect)
{
    const int w = 40, h = 30;
    const SharedBandImage source = MakeSharedBandNoise(size_t(w * h * 3), 31);
    const SharedBandImage effect = MakeSharedBandNoise(size_t(w * h * 3), 32);
    // In order of geometry row, so that row g is entry g - 3.
    const TaskFunc passes[] = {MP_BlendEffectImageBandGeo3, MP_BlendEffectImageBandGeo4, MP_BlendEffectImageBandGeo5,
                               MP_BlendEffectImageBandGeo6, MP_BlendEffectImageBandGeo7, MP_BlendEffectImageBandGeo8,
                               MP_BlendEffectImageBandGeo9};
    for (int g = 3; g <= 9; ++g) {
        auto params = std::make_unique<MP_Params>();
        optest::AddCentreShape(params.get(), g);
        // The geometry has to be prepared before the pass runs. ASSERT ends the test here, because
        // the comparisons below mean nothing without an active shape.
        ASSERT_EQ(MP_calcGeometryPrepare(w, h, g, params.get()), MP_SUCCESS);
        ASSERT_NE(params->geometry_needed, 0);
        SOperatorJob job{};
        job.width = w;
        job.height = h;
        job.source = source.data();
        job.effect = effect.data();
        job.layertype = 0;
        job.layeropa = 0.7f;
        SharedBandImage out(source.size(), 1);
        job.dest = out.data();
        std::vector<SharedBandImage> byThreads;
        // The runs share the buffer out, so each result is copied for the comparison. After the
        // loop out holds the eight-band result, which the checks below use.
        for (int bands : {1, 3, 8}) {
            TaskFuncParams t{};
            t.job = &job;
            t.params = params.get();
            MP_MT_RunGrey16Bands(passes[g - 3], &t, h, bands);
            byThreads.push_back(out);
        }
        EXPECT_EQ(byThreads[1], byThreads[0]) << "geometry row " << g;
        EXPECT_EQ(byThreads[2], byThreads[0]) << "geometry row " << g;
        // The corner lies outside the shape: the source, as the frame stores it.
        float S[3];
        MP_UnitLoad(S, source.data());
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out[size_t(c)], MP_UnitStore(S[c])) << "geometry row " << g;
        // The centre mixes toward the effect.
        const size_t centre = (size_t(h / 2) * w + w / 2) * 3;
        EXPECT_NE(out[centre], MP_UnitStore(source[centre] * MP_INV65535));

        // Writing into the effect image gives the same bytes.
        SharedBandImage inPlace = effect;
        // Effect and destination are now one buffer, so a pass must read a pixel's effect before
        // it stores the blend there. The source stays a separate image.
        job.effect = inPlace.data();
        job.dest = inPlace.data();
        TaskFuncParams t{};
        t.job = &job;
        t.params = params.get();
        MP_MT_RunGrey16Bands(passes[g - 3], &t, h, 8);
        EXPECT_EQ(inPlace, out) << "geometry row " << g;
    }
}

// Without shapes every pixel is the layer method at its opacity, then the
// shape blend at full opacity, as the pass with shapes works it per pixel.
TEST_F(SharedBandTasks, BlendPassWithoutShapesIsTheLayerMethodOfEveryPixel)
{
    const int w = 37, h = 23;
    const SharedBandImage source = MakeSharedBandNoise(size_t(w * h * 3), 41);
    const SharedBandImage effect = MakeSharedBandNoise(size_t(w * h * 3), 42);
    const TaskFunc passes[] = {MP_BlendEffectImageBandGeo3, MP_BlendEffectImageBandGeo7,
                               MP_BlendEffectImageBandGeo9};
    for (int method : {0, 1, 2, 3, 7, 15, 30, 60})
        for (float opacity : {1.0f, 0.8f, 0.35f}) {
            SharedBandImage expect(source.size());
            for (size_t i = 0; i < source.size(); i += 3) {
                float S[3], E[3], L[3], D[3];
                MP_UnitLoad(S, &source[i]);
                MP_UnitLoad(E, &effect[i]);
                // Both steps stay in floats and are stored once at the end, because the comparison
                // is exact and a rounding in between would show.
                MP_calcLayerMethodOpacity(L, S, E, method, opacity);
                MP_calcGeometryMethodBlend(D, S, L, 1.0f);
                for (int c = 0; c < 3; ++c)
                    expect[i + size_t(c)] = MP_UnitStore(D[c]);
            }
            for (TaskFunc pass : passes) {
                auto params = std::make_unique<MP_Params>();
                MP_InitParams(params.get(), w, h, w, h);
                // With geometry_needed at 0 the layer result covers the whole image; with a shape,
                // expect would be wrong outside it.
                ASSERT_EQ(params->geometry_needed, 0);
                SOperatorJob job{};
                job.width = w;
                job.height = h;
                job.source = source.data();
                job.layertype = method;
                job.layeropa = opacity;
                // inPlace is a new copy for each pass, so effect itself stays unchanged for the
                // next one.
                SharedBandImage out(source.size(), 1), inPlace = effect;
                job.effect = effect.data();
                job.dest = out.data();
                TaskFuncParams t{};
                t.job = &job;
                t.params = params.get();
                MP_MT_RunGrey16Bands(pass, &t, h, 3);
                EXPECT_EQ(out, expect) << "method " << method << " opacity " << opacity;
                job.effect = inPlace.data();
                job.dest = inPlace.data();
                MP_MT_RunGrey16Bands(pass, &t, h, 8);
                EXPECT_EQ(inPlace, expect) << "in place, method " << method << " opacity " << opacity;
            }
        }
}

}  // namespace grey16_toolkit_bands_test
