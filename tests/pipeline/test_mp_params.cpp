#include "engine/operators/mp_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// The record is copied byte for byte to the device: check the bytes land where
// the kernel source reads them.
TEST(MPParams, DeviceImageOffsets)
{
    MP_Params rec;
    std::memset(&rec, 0, sizeof(rec));
    rec.loopstep = 3;
    rec.p[0][0] = 0.75f;
    rec.p[10][255] = 0.5f;
    rec.lx[500] = 17;
    rec.lx_max = 501;
    rec.depthmapheight = 9;

    unsigned char bytes[sizeof(MP_Params)];
    std::memcpy(bytes, &rec, sizeof(rec));
    int32_t i; float f; int16_t s;
    std::memcpy(&i, bytes + 0, 4); EXPECT_EQ(i, 3);
    std::memcpy(&f, bytes + 488, 4); EXPECT_EQ(f, 0.75f);
    std::memcpy(&f, bytes + 488 + (10 * 256 + 255) * 4, 4); EXPECT_EQ(f, 0.5f);
    std::memcpy(&s, bytes + 12752, 2); EXPECT_EQ(s, 17);
    std::memcpy(&s, bytes + 13754, 2); EXPECT_EQ(s, 501);
    std::memcpy(&i, bytes + 13760, 4); EXPECT_EQ(i, 9);
    EXPECT_EQ(sizeof(MP_Params), 13776u);
}

// A fresh record carries the engine's current preamble values and nothing of
// the operator that used the same storage before.
TEST(MPParams, InitZeroesStaleRowsAndFillsPreamble)
{
    MP_UI_SetLuminanceWeights(1.0f, 1.0f, 2.0f);
    MP_UI_SetKernelExponent(3.5f);

    auto rec = std::make_unique<MP_Params>();
    std::memset(rec.get(), 0x5A, sizeof(MP_Params));
    MP_InitParams(rec.get(), 6000, 4000, 1500, 1000);

    EXPECT_FLOAT_EQ(rec->previewscalingfactor, 0.25f);
    EXPECT_FLOAT_EQ(rec->lumr, 0.25f);
    EXPECT_FLOAT_EQ(rec->lumg, 0.25f);
    EXPECT_FLOAT_EQ(rec->lumb, 0.5f);
    EXPECT_FLOAT_EQ(rec->kernel_exponent, 3.5f);
    EXPECT_EQ(rec->loopstep, MP_GetLoopstep());
    // everything else is zero: rows, run fields, footprint, depth map
    for (int k = 0; k < MP_MAX_PARAMETER; ++k)
        for (int j = 0; j < MP_MAX_PARAMETERSETS; ++j)
            ASSERT_EQ(rec->p[k][j], 0.0f) << k << "," << j;
    EXPECT_EQ(rec->lummin, 0.0f);
    EXPECT_EQ(rec->geometry_needed, 0);
    EXPECT_EQ(rec->width, 0);
    EXPECT_EQ(rec->lx[500], 0);
    EXPECT_EQ(rec->lx_max, 0);
    EXPECT_EQ(rec->depthmap, nullptr);
    // a portrait preview of a landscape result compares the longer sides
    MP_InitParams(rec.get(), 6000, 4000, 1000, 3000);
    EXPECT_FLOAT_EQ(rec->previewscalingfactor, 0.5f);
}

TEST(MPParams, GeometryNeededCountsToHighestSetSlot)
{
    struct Case { std::vector<std::pair<int, float>> dirs; int expected; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{}, 0},                       // 32 zero directions
        {{{3, 1.0f}}, 4},
        {{{31, 2.0f}}, 32},
        {{{0, 1.0f}, {31, 2.0f}}, 32},
        {{{0, 1.0f}, {5, 2.0f}}, 6},
        {{{7, nan}}, 8},               // NaN counts as set
        {{{2, -0.0f}}, 0},             // negative zero is zero
    };
    for (const Case& c : cases) {
        float row[MP_MAX_PARAMETERSETS] = {};
        for (int k = 0; k < MP_MAX_GEOMETRY_SETS; ++k)
            row[k * MP_GEOMETRY_SET_VALUES + 1] = 0.3f;   // radii etc. do not count
        for (auto [slot, dir] : c.dirs)
            row[slot * MP_GEOMETRY_SET_VALUES] = dir;
        EXPECT_EQ(MP_CalcGeometryNeeded(row), c.expected) << "case with " << c.dirs.size() << " set slots";
    }
    EXPECT_EQ(MP_CalcGeometryNeeded(nullptr), 0);   // operator without a shape row
}

TEST(MPParams, DepthMapFallsBackToOneBlackPixel)
{
    auto rec = std::make_unique<MP_Params>();
    MP_InitParams(rec.get(), 10, 10, 10, 10);
    MP_SetParamsDepthMap(rec.get(), nullptr, 0, 0);
    ASSERT_NE(rec->depthmap, nullptr);
    EXPECT_EQ(rec->depthmapwidth, 1);
    EXPECT_EQ(rec->depthmapheight, 1);
    EXPECT_EQ(rec->depthmap[0], 0);
    EXPECT_EQ(rec->depthmap[1], 0);
    EXPECT_EQ(rec->depthmap[2], 0);

    std::vector<unsigned short> map(4 * 3 * 3, 777);
    MP_SetParamsDepthMap(rec.get(), map.data(), 4, 3);
    EXPECT_EQ(rec->depthmap, map.data());
    EXPECT_EQ(rec->depthmapwidth, 4);
    EXPECT_EQ(rec->depthmapheight, 3);
    // a map with no size is as good as none
    MP_SetParamsDepthMap(rec.get(), map.data(), 0, 3);
    EXPECT_EQ(rec->depthmapwidth, 1);
    EXPECT_EQ(rec->depthmap[0], 0);
}
