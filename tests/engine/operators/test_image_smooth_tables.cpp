/*
 * Checks MP_RunImageSmoothTables, which fills two tables indexed by a signed pixel difference from
 * -65535 to 65535 and a mask curve table of 65536 entries. A test builds a record with a curve in
 * row 2, overwrites the global tables with NaN, runs the fill in a number of ranges and compares
 * the entries with the formulas.
 */
#include "engine/operators/denoise/mp_image_smooth_tables.h"

#include "engine/imaging/mp_spline.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace image_smooth_tables_test {

namespace {

using namespace optest;

class ImageSmoothTables : public OperatorTest
{
protected:
    std::unique_ptr<MP_Params> Record()
    {
        auto p = std::make_unique<MP_Params>();
        std::memset(p.get(), 0, sizeof(MP_Params));
        SetCurve(p.get(), 2, 0.1f, 0.9f);
        return p;
    }
    static void Poison()
    {
        // NaN is unequal to every value, so an entry the fill skips fails the equality check.
        // Without this the global tables would still hold the previous run's results.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        for (int d = -65535; d <= 65535; ++d)
            MP_DifferencePowerTable[d] = MP_DifferenceReciprocalTable[d] = nan;
        for (float& m : MP_MaskCurveTable)
            m = nan;
    }
};

TEST_F(ImageSmoothTables, EveryEntryForBothSignsInAnyRangeCount)
{
    auto p = Record();
    // The mask curve comes from row 2 alone: the neighbouring rows differ.
    SetCurve(p.get(), 1, 0.0f, 0.0f);
    SetCurve(p.get(), 3, 1.0f, 0.0f);
    std::vector<float> mask(65536);
    const float* c = p->p[2];
    // Even entries of the row are the knots' positions and odd ones their heights, so they are
    // passed as two groups of six.
    MP_cubicSplineFillTable(0, 65536, mask.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9],
                            c[11]);
    struct SCase
    {
        float e;
        int ranges;
    };
    for (const SCase k : {SCase{0.001f, 1}, SCase{0.25f, 3}, SCase{1.0f, 16}, SCase{2.0f, 7}}) {
        Poison();
        MP_RunImageSmoothTables(k.e, p.get(), k.ranges);
        for (int i = 0; i <= 65535; ++i) {
            const float v = float(i) * MP_INV65535;
            // The 0.05 keeps the reciprocal finite at difference 0, where it is 1 / 0.05 = 20; at
            // 65535 it is 1 / 1.05.
            const float pw = std::pow(v, k.e), rc = 1.0f / (v + 0.05f);
            ASSERT_EQ(MP_DifferencePowerTable[i], pw) << k.e << " " << i;
            ASSERT_EQ(MP_DifferencePowerTable[-i], pw) << k.e << " " << i;
            ASSERT_EQ(MP_DifferenceReciprocalTable[i], rc) << i;
            ASSERT_EQ(MP_DifferenceReciprocalTable[-i], rc) << i;
            ASSERT_EQ(MP_MaskCurveTable[i], mask[size_t(i)]) << i;
        }
        EXPECT_EQ(MP_DifferencePowerTable[0], 0.0f);
        EXPECT_EQ(MP_DifferencePowerTable[65535], 1.0f);
        EXPECT_FLOAT_EQ(MP_DifferenceReciprocalTable[0], 20.0f);
    }
}

TEST_F(ImageSmoothTables, ThreadCountRangesByDefault)
{
    // Ranges <= 0 follow the thread count; one thread covers the whole range.
    auto p = Record();
    for (int threads : {1, 3, 40}) {
        MP_InitThreadCount(threads);
        Poison();
        MP_RunImageSmoothTables(0.5f, p.get(), 0);
        // 21845 is about a third of the range, close to where three equal ranges meet.
        for (int i : {0, 1, 4095, 21845, 32768, 65535})
            ASSERT_EQ(MP_DifferencePowerTable[-i], std::pow(float(i) * MP_INV65535, 0.5f)) << threads << " " << i;
        for (float m : MP_MaskCurveTable)
            ASSERT_FALSE(std::isnan(m)) << threads;
    }
}

}  // namespace

}  // namespace image_smooth_tables_test
