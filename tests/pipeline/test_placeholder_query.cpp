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

// Every name the query calls a placeholder is one the dispatcher answers with
// MP_NOTBUILT from placeholders only, leaving the image as it was; and the
// query itself runs nothing (checked on a log no other case has written to).
TEST(PlaceholderQuery, AgreesWithTheDispatcher)
{
    if (TestSupport::AnotherTestRanBefore()) {
        TestSupport::RunCurrentTestAlone();
        return;
    }
    std::vector<const char*> names;
    for (int i = 0; i < MP_KERNEL_DISPATCH_COUNT; ++i)
        if (MP_IsKernelPlaceholder(g_MP_KernelTable[i].name))
            names.push_back(g_MP_KernelTable[i].name);
    if (names.empty())
        GTEST_SKIP() << "no kernel of the dispatcher is pending";
    for (const char* name : names)
        EXPECT_FALSE(MP_KernelLogSeen(MP_LOG_NOTBUILT, name)) << name << ": the query ran the driver";

    const int w = 4, h = 3;
    for (const char* name : names)
    {
        std::vector<unsigned short> img(size_t(w) * h * 3, 12345);
        const auto before = img;
        auto params = std::make_unique<MP_Params>();
        EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, img.data(), img.data(), 6, 6, params.get(), 0, 0, 1), MP_NOTBUILT)
            << name;
        int rows[16];
        const int ran = MP_GetLastDispatchedRows(rows, 16);
        ASSERT_GE(ran, 1) << name;
        for (int r = 0; r < ran && r < 16; ++r)
            EXPECT_TRUE(MP_KernelLogSeen(MP_LOG_NOTBUILT, g_MP_KernelTable[rows[r]].name)) << name;
        EXPECT_EQ(img, before) << name;
    }
}
