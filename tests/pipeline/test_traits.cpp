#include "pipeline/mp_kernel_traits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_kernel_table.h"

namespace {

struct Value
{
    int row;
    int index;
    float v;
};

std::unique_ptr<MP_Params> TraitsParams(std::initializer_list<Value> values, float s = 1.0f)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->previewscalingfactor = s;
    p->unit_kernel_multiplier = 1.0f;
    p->kernel_exponent = 1.0f;
    for (const Value& v : values)
        p->p[v.row][v.index] = v.v;
    return p;
}

std::string K(const char* op) { return std::string("MP_calcPixel") + op; }

}  // namespace

TEST(KernelRadius, Rules)
{
    struct Case { const char* op; float p0; float s; int want; };
    const Case cases[] = {
        {"TMfattal", 0.5f, 1.0f, 250},
        {"TMfattal", 0.5f, 0.25f, 62},
        {"TMfattal", 1.0f, 1.0f, 500},
        {"TMfattal", 0.001f, 1.0f, 0},
        {"RadialBlur", 0.5f, 1.0f, 100},
        {"DeNoiseColor", 1.0f, 1.0f, 16},
        {"DeNoiseColor", 0.3f, 1.0f, 5},
        {"ChromaticAberration", 1.0f, 0.5f, 15},
        {"PencilPaint", 0.9f, 0.3f, 7},
        {"StyleHolga", 0.2f, 0.5f, 40},
        {"BokehBlur", 0.7f, 0.1f, 256},
        {"DeNoiseU2HD", 0.0f, 0.2f, 100},
        {"HDRlinBlurHorVer", 12.7f, 0.5f, 12},
        {"manualbwpoint", 1.0f, 1.0f, 0},
        {"ManualRGBpoint", 1.0f, 1.0f, 0},
        {"Manualbwpoint", 1.0f, 1.0f, 500},  // letter case matters
        {"GradationLagrange", 0.5f, 1.0f, 500},
        {"AddOnOperator", 0.5f, 1.0f, 500},
        {"NeonLight", 0.5f, 1.0f, 0},
        {"TMmean", 0.5f, 1.0f, 250},  // shortened name: the four TMmean rows
        {"Mandelbrot", 0.5f, 0.1f, 1},
    };
    for (const Case& c : cases)
    {
        auto p = TraitsParams({{0, 0, c.p0}}, c.s);
        EXPECT_EQ(MP_GetKernelRadius(K(c.op).c_str(), p.get()), c.want) << c.op << " p0=" << c.p0 << " s=" << c.s;
    }
    auto p = TraitsParams({{0, 0, 0.5f}});
    EXPECT_EQ(MP_GetKernelRadius("DeNoiseColor", p.get()), 500);  // the common beginning is part of the name
    EXPECT_EQ(MP_GetKernelRadius(nullptr, p.get()), 500);
}

TEST(KernelActive, Conditions)
{
    struct Case { const char* op; std::initializer_list<Value> values; int want; };
    const Case cases[] = {
        {"Sharpen", {}, 0},
        {"Sharpen", {{2, 0, 0.01f}}, 1},
        {"AddGrain", {{2, 0, 0.9f}}, 0},
        {"AddGrain", {{3, 0, 0.9f}}, 1},
        {"ColorMix", {{0, 0, 0.0005f}}, 1},
        {"ColorMix", {{0, 0, 0.0f}, {2, 0, 0.001f}}, 0},
        {"HSL", {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.9f}}, 0},
        {"HSL", {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {4, 0, 0.01f}}, 1},
        {"ColorTemperature", {{0, 0, 0.35385185f}}, 0},
        {"ColorTemperature", {{0, 0, 0.356f}}, 1},
        {"LightShadow", {{0, 0, 1.0f}, {2, 0, 0.5f}, {3, 0, 0.5f}}, 0},
        {"LightShadow", {{0, 0, 1.0f}, {2, 0, 0.5f}, {3, 0, 0.502f}}, 1},
        {"Whitebalance", {{0, 2, 0.3f}, {0, 3, 0.3005f}, {0, 4, 0.3f}}, 0},
        {"Whitebalance", {{0, 2, 0.3f}, {0, 3, 0.3f}, {0, 4, 0.31f}}, 1},
        {"GradationLagrange", {{0, 2, 0.4f}, {0, 3, 0.4f}, {0, 10, 1.0f}, {0, 11, 1.0f}}, 0},
        {"GradationLagrange", {{0, 2, 0.4f}, {0, 3, 0.5f}}, 1},
        {"BWcorrection", {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.5f},
                          {4, 0, 0.5f}, {5, 0, 0.5f}, {6, 0, 0.5f}, {7, 0, 0.5f}}, 0},
        {"BWcorrection", {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.5f},
                          {4, 0, 0.5f}, {5, 0, 0.5f}, {6, 0, 0.5f}, {7, 0, 0.5005f}}, 1},
        {"LocalContrast", {{1, 0, 0.25f}}, 0},
        {"LocalContrast", {{1, 0, 0.5f}}, 1},
        {"SoftRGBContrast", {}, 0},
        {"TMfattal", {}, 1},        // no condition: always active
        {"AddOnOperator", {}, 1},
    };
    for (const Case& c : cases)
    {
        auto p = TraitsParams(c.values);
        EXPECT_EQ(MP_IsKernelActive(K(c.op).c_str(), p.get()), c.want) << c.op;
    }
    // The empty name matches every row: with all rows 0 some condition holds.
    auto zero = TraitsParams({});
    EXPECT_EQ(MP_IsKernelActive("", zero.get()), 0);
}

TEST(KernelTraits, CpuOnlyAndSpeedFlags)
{
    const std::string sharpen = K("Sharpen"), lumHD = K("DeNoiseLumHD");
    ASSERT_EQ(MP_SetKernelSpeedFlag("forceCPU_MP_calcPixelSharpen", 0), 1);
    ASSERT_EQ(MP_SetKernelSpeedFlag("forceCPU_MP_calcPixelDeNoiseLumHD", 0), 1);
    EXPECT_EQ(MP_IsKernelCPUOnly(sharpen.c_str()), 1);
    EXPECT_EQ(MP_IsKernelCPUOnly(lumHD.c_str()), 0);
    MP_SetKernelSpeedFlag("forceCPU_MP_calcPixelDeNoiseLumHD", 1);
    EXPECT_EQ(MP_IsKernelCPUOnly(lumHD.c_str()), 1);
    EXPECT_EQ(MP_IsKernelCPUOnly(K("DeNoiseLumIterHD").c_str()), 1);
    MP_SetKernelSpeedFlag("forceCPU_MP_calcPixelDeNoiseLumHD", 0);

    EXPECT_EQ(MP_IsKernelCPUOnly(K("Warp").c_str()), 0);
    EXPECT_EQ(MP_IsKernelCPUOnly(K("DetailSigma").c_str()), 0);
    EXPECT_EQ(MP_IsKernelCPUOnly(K("AddOnOperator").c_str()), 0);
    EXPECT_EQ(MP_IsKernelCPUOnly(""), 1);
    EXPECT_EQ(MP_IsKernelCPUOnly(nullptr), 0);

    // Storage: fifteen distinct keys, get/set by key, unknown keys refused.
    std::set<std::string> keys;
    for (int i = 0; i < MP_KERNEL_SPEED_FLAG_COUNT; ++i)
    {
        ASSERT_NE(MP_GetKernelSpeedFlagKey(i), nullptr);
        keys.insert(MP_GetKernelSpeedFlagKey(i));
        EXPECT_EQ(MP_FindKernelSpeedFlag(MP_GetKernelSpeedFlagKey(i)), i);
    }
    EXPECT_EQ(keys.size(), 15u);
    EXPECT_EQ(MP_GetKernelSpeedFlagKey(15), nullptr);
    EXPECT_EQ(MP_SetKernelSpeedFlag("forceCPU_MP_loaded", 7), 1);
    EXPECT_EQ(MP_GetKernelSpeedFlag("forceCPU_MP_loaded"), 7u);
    MP_SetKernelSpeedFlag("forceCPU_MP_loaded", 0);
    EXPECT_EQ(MP_SetKernelSpeedFlag("forceCPU_MP_calcPixelWarp", 1), 0);
    EXPECT_EQ(MP_GetKernelSpeedFlag("forceCPU_MP_calcPixelWarp"), 0u);
}

TEST(KernelTraits, Groups)
{
    struct Case { const char* op; int whole, mask, maskRemove, tone, keep, focus, detail; };
    const Case cases[] = {
        {"MaskRemove", 0, 1, 1, 0, 0, 0, 0},
        {"MaskSky", 0, 1, 0, 0, 0, 0, 0},
        {"Retinex", 0, 0, 0, 1, 0, 0, 0},
        {"TMiterAIU04", 0, 0, 0, 1, 0, 0, 0},
        {"DeNoiseRecover", 0, 0, 0, 0, 1, 0, 0},
        {"HDRfocusstackpyramidvar", 0, 0, 0, 0, 0, 1, 0},
        {"DetailCreateSaturationMaximum", 0, 0, 0, 0, 0, 0, 1},
        {"Warp", 1, 0, 0, 0, 0, 0, 0},
        {"LightPaint", 1, 0, 0, 0, 0, 0, 0},
        {"Sharpen", 0, 0, 0, 0, 0, 0, 0},
        {"", 1, 1, 1, 1, 1, 1, 1},
        {"Mask", 0, 1, 1, 0, 0, 0, 0},  // shortened name
    };
    for (const Case& c : cases)
    {
        const std::string n = c.op[0] ? K(c.op) : std::string();
        SCOPED_TRACE(c.op);
        EXPECT_EQ(MP_IsKernelWholeImage(n.c_str()), c.whole);
        EXPECT_EQ(MP_IsKernelMask(n.c_str()), c.mask);
        EXPECT_EQ(MP_IsKernelMaskRemove(n.c_str()), c.maskRemove);
        EXPECT_EQ(MP_IsKernelToneMapping(n.c_str()), c.tone);
        EXPECT_EQ(MP_IsKernelKeepInput(n.c_str()), c.keep);
        EXPECT_EQ(MP_IsKernelFocusStack(n.c_str()), c.focus);
        EXPECT_EQ(MP_IsKernelDetail(n.c_str()), c.detail);
    }
}

TEST(KernelTraits, LoopstepFactor)
{
    EXPECT_EQ(MP_GetKernelLoopstepFactor(K("TMfattal").c_str()), 0.9f);
    EXPECT_EQ(MP_GetKernelLoopstepFactor(K("TMsigmoid").c_str()), 1.0f);
    EXPECT_EQ(MP_GetKernelLoopstepFactor(K("TMintense").c_str()), 1.0f);
    EXPECT_EQ(MP_GetKernelLoopstepFactor(K("TMiterAI02").c_str()), 0.9f);
    EXPECT_EQ(MP_GetKernelLoopstepFactor(K("Sharpen").c_str()), 1.0f);
    EXPECT_EQ(MP_GetKernelLoopstepFactor(""), 0.9f);  // last row wins
}

TEST(KernelTraits, SplineShapeAndImportance)
{
    struct Case { const char* op; int spline, shape, importance; };
    const Case cases[] = {
        {"TMfattal", 5, 7, 2},
        {"MaskDetail", -1, 6, 1},
        {"NeonLight", 7, 5, 3},
        {"NeonLights", 7, 9, 3},
        // shortened: the shape table holds NeonLights before NeonLight
        {"NeonLigh", 7, 5, 3},
        {"Neon", 7, 5, 3},
        {"Retinex", 5, 7, 1},
        {"TMiterAIU03", 5, 7, 3},
        {"ManualRGBpoint", -1, 7, 2},
        {"manualbwpoint", -1, 3, 1},
        {"Manualbwpoint", -1, -1, 3},
        {"AILandscape", 1, 6, 1},  // shortened name: the five landscape rows
        {"CombinedPrePass", -1, -1, 3},
        {"AddOnOperator", -1, -1, 3},
    };
    for (const Case& c : cases)
    {
        const std::string n = K(c.op);
        EXPECT_EQ(MP_GetKernelSplineSet(n.c_str()), c.spline) << c.op;
        EXPECT_EQ(MP_GetKernelGeometrySet(n.c_str()), c.shape) << c.op;
        EXPECT_EQ(MP_GetKernelImportance(n.c_str()), c.importance) << c.op;
    }
}

TEST(KernelTraits, PackCount)
{
    const int unit = MP_GetMaxPixelPerKernelPack();
    ASSERT_GT(unit, 0);
    struct Case { const char* op; float exponent; float multiplier; float p1; int factor; };
    const Case cases[] = {
        {"ColorMix", 1.0f, 1.0f, 0.0f, 128},        // radius 0
        {"ColorMix", -5.0f, 1.0f, 0.0f, 128},       // h <= 2: the exponent is not applied
        {"Erode", 1.0f, 1.0f, 0.0f, 112},           // radius 10
        {"Erode", 0.0f, 1.0f, 0.0f, 56},
        {"Erode", -1.0f, 1.0f, 0.0f, 2},            // computed 0, raised to 2
        {"Erode", 4.0f, 1.0f, 0.0f, 256},           // computed 280, lowered to 256
        {"Erode", 1.0f, 46.0f, 0.0f, 32},           // h = 460
        {"AddOnOperator", 1.0f, 1.0f, 0.0f, 32},    // no radius row: 500
        {"HDSharpen", 4.0f, 1.0f, 0.5f, 16},        // own factor replaces the computed one
    };
    for (const Case& c : cases)
    {
        auto p = TraitsParams({{1, 0, c.p1}});
        p->kernel_exponent = c.exponent;
        p->unit_kernel_multiplier = c.multiplier;
        EXPECT_EQ(MP_GetKernelPackCount(K(c.op).c_str(), p.get()), c.factor * unit)
            << c.op << " exp=" << c.exponent << " mul=" << c.multiplier;
    }
}

// Row counts of each table, and the single-record lookup.
TEST(KernelTraits, TableRowCounts)
{
    int radius = 0, spline = 0, shape = 0, importance = 0, loop = 0, whole = 0, mask = 0, tone = 0, focus = 0,
        detail = 0;
    for (int i = 0; i < g_MP_KernelTableSize; ++i)
    {
        const MP_KernelRecord& r = g_MP_KernelTable[i];
        radius += r.radiusRule != MP_RADIUS_NONE;
        spline += r.splineSet >= 0;
        shape += r.shapeSet >= 0;
        importance += r.importance > 0;
        loop += r.loopstep > 0.0f;
        whole += (r.flags & MP_KF_WHOLEIMAGE) != 0;
        mask += (r.flags & MP_KF_MASK) != 0;
        tone += (r.flags & MP_KF_TONEMAPPING) != 0;
        focus += (r.flags & MP_KF_FOCUSSTACK) != 0;
        detail += (r.flags & MP_KF_DETAIL) != 0;
    }
    EXPECT_EQ(radius, 392);
    EXPECT_EQ(spline, 135);
    EXPECT_EQ(shape, 356);
    EXPECT_EQ(importance, 361);
    EXPECT_EQ(loop, 20);
    EXPECT_EQ(whole, 63);
    EXPECT_EQ(mask, 24);
    EXPECT_EQ(tone, 22);
    EXPECT_EQ(focus, 12);
    EXPECT_EQ(detail, 15);
    EXPECT_EQ(MP_FindKernelRecord("MP_calcPixelNeonLight"), &g_MP_KernelTable[154]);
    EXPECT_EQ(MP_FindKernelRecord("MP_calcPixelNeonLigh"), nullptr);
}
