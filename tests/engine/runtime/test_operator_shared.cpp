#include "engine/runtime/mp_operator_shared.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<MP_Params> NewParams()
{
    auto p = std::make_unique<MP_Params>();
    *p = MP_Params{};
    return p;
}

struct WidthCase
{
    int radius;
    float exponent;
    std::vector<int> halfWidths;  // g = 0..radius
    int lxMax;
};

TEST(KernelWidths, SuperquadricFootprint)
{
    const WidthCase cases[] = {
        // diamond: trunc(4 (1 - g/4)) = 4, 3, 2, 1, 0, each made odd
        {4, 2.0f, {5, 3, 3, 1, 1}, 5},
        // circle: trunc(4 sqrt(1 - (g/4)^2)) = 4, 3, 3, 2, 0 -> odd
        {4, 1.0f, {5, 3, 3, 3, 1}, 5},
        {0, 4.0f, {1}, 1},
        {1, 2.0f, {1, 1}, 1},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.radius);
        auto p = NewParams();
        p->kernel_exponent = c.exponent;
        for (auto& v : p->lx)
            v = 77;  // stale values must be cleared
        MP_calcKernelWidths(c.radius, p.get());
        for (int g = 0; g <= c.radius; ++g) {
            EXPECT_EQ(p->lx[500 + g], c.halfWidths[g]) << "g=" << g;
            EXPECT_EQ(p->lx[500 - g], c.halfWidths[g]) << "g=" << g;
        }
        for (int i = 0; i <= 1000; ++i)
            if (i < 500 - c.radius || i > 500 + c.radius) {
                ASSERT_EQ(p->lx[i], 0) << i;
            }
        EXPECT_EQ(p->lx_max, c.lxMax);
    }
}

TEST(KernelWidths, LargeRadiusKeepsTableEmpty)
{
    auto p = NewParams();
    p->kernel_exponent = 4.0f;
    MP_calcKernelWidths(500, p.get());
    EXPECT_EQ(p->lx[0], 1);
    EXPECT_EQ(p->lx[1000], 1);
    EXPECT_EQ(p->lx_max, 501);  // trunc(500) = 500, made odd

    MP_calcKernelWidths(501, p.get());
    EXPECT_EQ(p->lx_max, 501);
    for (int i = 0; i <= 1000; ++i)
        ASSERT_EQ(p->lx[i], 0);

    MP_calcKernelWidths(-3, p.get());
    EXPECT_EQ(p->lx_max, 0);
}

TEST(KernelWidths, DefaultExponentIsOddAndShrinksOutward)
{
    auto p = NewParams();
    p->kernel_exponent = 4.0f;
    MP_calcKernelWidths(37, p.get());
    for (int g = 0; g <= 37; ++g) {
        EXPECT_EQ(p->lx[500 + g] % 2, 1);
        if (g > 0) {
            EXPECT_LE(p->lx[500 + g], p->lx[500 + g - 1]);
        }
    }
    EXPECT_EQ(p->lx_max, p->lx[500]);
}

TEST(Loopstep, DividesByIntegerMultiplier)
{
    auto p = NewParams();
    const struct { int step, size; float mult; int expected; } cases[] = {
        {1, 10, 3.7f, 4},
        {2, 10, 1.0f, 12},
        {1, 2, 3.0f, 1},
        {1, 10, 0.0f, 11},   // a multiplier below 1 counts as 1
        {1, 10, 0.9f, 11},
        {1, 10, -5.0f, 11},
    };
    for (const auto& c : cases) {
        p->cpu_loopstep_mulitplier = c.mult;
        EXPECT_EQ(MP_calcLoopstep(c.step, c.size, p.get()), c.expected) << c.mult;
    }
}

TEST(PackFactor, FamiliesAndPrefixes)
{
    auto p = NewParams();
    const struct { const char* name; float v; int expected; } cases[] = {
        {"MP_calcPixelHDSharpen", 0.5f, 16},       // a = trunc(4.6) = 4
        {"MP_calcPixelHDSharpen", 0.0f, 64},
        {"MP_calcPixelHDSharpen", 0.2f, 64},       // a = trunc(1.9) = 1
        {"MP_calcPixelDeNoiseHD", 0.7f, 8},        // a = trunc(6.4) = 6
        {"MP_calcPixelDeNoiseLumIterHD", 1.0f, 4}, // a = 9
        {"MP_calcPixelDeNoiseUHD", 0.9f, 4},
        {"MP_calcPixelUHDLumSharpen", 0.1f, 4},
        {"MP_calcPixelDeNoiseU2HD", 0.3f, 8},      // trunc(15.701) = 15
        {"MP_calcPixelDeNoiseU2HD", 0.2f, 16},     // trunc(10.801) = 10
        {"MP_calcPixelU2HDLumSharpen", 1.0f, 8},
        {"MP_calcPixelSharpen", 0.5f, 0},
        {"MP_calcPixelHDSharpenX", 0.5f, 0},       // longer than every member
        {"MP_calcPixelDeNoiseLumU", 0.0f, 16},     // prefix of UHD and U2HD: U2HD tested last
        {"", 0.5f, 0},
    };
    for (const auto& c : cases) {
        p->p[1][0] = c.v;
        EXPECT_EQ(MP_GetFixedKernelPackFactor(c.name, p.get()), c.expected) << c.name << " v=" << c.v;
    }
    EXPECT_EQ(MP_GetFixedKernelPackFactor(nullptr, p.get()), 0);
}

}  // namespace
