#include "engine/operators/mp_params.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_table.h"
#include "tests/support/fresh_process.h"
#include "tests/support/placeholder_scope.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Case
{
    const char* name;
    int placeholder;
};

}  // namespace

TEST(PlaceholderQuery, KnowsBuiltAndPendingKernels)
{
    const Case cases[] = {
        {"MP_calcPixelTMfattal", 0},          // tone mapping, built
        {"MP_calcPixelSharpen", 0},           // enhance, built
        {"MP_calcPixelGaussAura", 0},         // built pass driver
        {"MP_calcPixelDeNoiseMinMax", 0},     // denoise, built
        {"MP_calcPixelNeonLight", 0},         // built, though its name also runs MP_calcPixelNeonLights
        {"MP_calcPixelNeonLights", 0},        // built
        {"MP_calcPixelMaskRemove", 0},        // masks, built
        {"MP_calcPixelOilpaint", 0},          // painting, built
        {"MP_calcPixelHatching", 0},          // painting, built
        {"MP_calcPixelAIDenoise", 0},         // AI looks, built
        {"MP_calcPixelAIMDSharpen", 0},       // neural networks, built
        {"MP_calcPixelAnalogGrain", 0},       // grain, built
        {"MP_calcPixelMoon", 0},              // structure, built
        {"MP_calcPixel3ddof", 0},             // 3D, built
        {"MP_calcPixelNotAnOperator", 0},     // no row
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MP_IsKernelPlaceholder(c.name), c.placeholder) << c.name;
    EXPECT_EQ(MP_IsKernelPlaceholder(nullptr), 0);
}

// A test-only placeholder entry: the kernel counts as pending while it is
// registered, and only then.
TEST(PlaceholderQuery, FollowsTheRegisteredPlaceholders)
{
    EXPECT_EQ(MP_IsKernelPlaceholder("MP_calcPixelHatching"), 0);
    {
        SPlaceholderScope pending(MP_calcPixelHatching);
        EXPECT_EQ(MP_IsKernelPlaceholder("MP_calcPixelHatching"), 1);
        EXPECT_EQ(MP_IsKernelPlaceholder("MP_calcPixelChalkPaint"), 0);
        SPlaceholderScope second(MP_calcPixelChalkPaint);
        EXPECT_EQ(MP_IsKernelPlaceholder("MP_calcPixelChalkPaint"), 1);
    }
    EXPECT_EQ(MP_IsKernelPlaceholder("MP_calcPixelHatching"), 0);
    EXPECT_EQ(MP_IsKernelPlaceholder("MP_calcPixelChalkPaint"), 0);
}
