/*
 * Runs short operator chains over a 40 by 30 image and checks how a mask steers the operators
 * after it. The mask map is shared state, fetched with MP_GetPipelineMaskBuffer: mask operators
 * leave it there, and a later operator's result is blended with its input by it. Expected results
 * come from calling the mask drivers directly or from chaining separate runs. A map has to be
 * copied out before the pipeline buffers are freed or allocated again.
 */
#include "engine/operators/masks/mp_mask_drivers.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "model/exposure_series.h"
#include "model/postprocessing.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace mask_chain_test {

namespace {

using ChainImage = std::vector<uint16_t>;
using ChainMap = std::vector<uint16_t>;

constexpr int kChainW = 40, kChainH = 30, kChainN = kChainW * kChainH;

class MaskChain : public optest::OperatorTest
{
protected:
    void SetUp() override
    {
        optest::OperatorTest::SetUp();
        m_Source.resize(size_t(kChainN) * 3);
        // Repeatable scattered values from 4000 to 29999: sample 0 gives 4000, and sample 1 gives
        // 2654435761 >> 20 = 2531, so 6531.
        for (size_t i = 0; i < m_Source.size(); ++i)
            m_Source[i] = uint16_t(4000 + (i * 2654435761u >> 20) % 26000);
    }
    void TearDown() override
    {
        // The image and the mask buffers are global and outlive the fixture, so a mask left here
        // could blend into the next test.
        ReleasePostProcessingImages();
        MP_FreePipelineBuffers(1);
        optest::OperatorTest::TearDown();
    }
    // Returns a copy, because the next call replaces the global image. The source must hold three
    // samples for each of the kChainN pixels, since its size also sets how much is read back.
    ChainImage ProcessMaskChain(CPostProcessing& pp, const ChainImage& source)
    {
        EXPECT_TRUE(SetPostProcessingImage(source.data(), kChainW, kChainH, 0, 0, false));
        pp.Process(kChainW, kChainH, false);
        return ChainImage(g_pPostProcessingImage.pPixels, g_pPostProcessingImage.pPixels + source.size());
    }
    ChainImage m_Source;
};

// Each pair sets the first value of one parameter row. Six rows exist, so a row index must stay
// within 0 to 5; further values of a row are set by the callers.
SPostProcessingOperator MaskChainOp(const char* kernel, std::vector<std::pair<int, float>> values = {})
{
    SPostProcessingOperator op;
    op.strKernel = kernel;
    op.bActive = true;
    op.vecParameters.resize(6);
    for (auto& [row, v] : values)
        op.vecParameters[size_t(row)].pfValues[0] = v;
    return op;
}

SPostProcessingOperator MaskChainBrighten(float brightness)
{
    SPostProcessingOperator op = MaskChainOp("MP_calcPixelBasicTools", {{0, brightness}, {1, 0.5f}, {2, 0.5f}});
    // Six x, y points with y at 1 throughout: a flat curve, so brightness is what differs between
    // the uses.
    const float spline[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    std::memcpy(op.vecParameters[3].pfValues, spline, sizeof(spline));
    op.vecParameters[4].pfValues[1] = 100.0f;
    return op;
}

// The values must match those in MaskChainVignetteMap, which computes the reference map for this
// operator.
SPostProcessingOperator MaskChainVignette()
{
    SPostProcessingOperator op = MaskChainOp("MP_calcPixelMaskVignette", {{0, 0.3f}});
    op.vecParameters[3].pfValues[0] = 0.5f;
    op.vecParameters[3].pfValues[1] = 0.5f;
    return op;
}

// The vignette's map, run directly.
ChainMap MaskChainVignetteMap(const ChainImage& src)
{
    MP_Params p{};
    MP_InitParams(&p, kChainW, kChainH, kChainW, kChainH);
    p.p[0][0] = 0.3f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    MP_AllocPipelineBuffers(kChainW, kChainH, 1);
    ChainImage img = src;
    EXPECT_EQ(MP_calcPixelMaskVignette(kChainW, kChainH, img.data(), img.data(), 6, 6, &p), 0);
    // Copied before the free below, which also lets the chain that runs next start without a mask.
    ChainMap m(MP_GetPipelineMaskBuffer(), MP_GetPipelineMaskBuffer() + kChainN);
    MP_FreePipelineBuffers(1);
    return m;
}

// Every driver the presets call, by the name they run it under.
MP_KernelDriverFn* MaskChainPresetDriver(const std::string& name)
{
    static const std::map<std::string, MP_KernelDriverFn*> drivers = {
        {"MP_calcPixelMaskDetail", MP_calcPixelMaskDetail},
        {"MP_MaskDetailLevel", MP_CalcMaskDetailWithStrength},
        {"MP_calcPixelMaskSaturation", MP_calcPixelMaskSaturation},
        {"MP_calcPixelMaskGradation", MP_calcPixelMaskGradation},
        {"MP_calcPixelMaskVignette", MP_calcPixelMaskVignette},
        {"MP_calcPixelMaskExpVignette", MP_calcPixelMaskExpVignette},
        {"MP_MaskExpVignetteLevel", MP_CalcMaskExpVignetteWithStrength},
        {"MP_calcPixelMaskGradient", MP_calcPixelMaskGradient},
        {"MP_calcPixelMaskProtectSkin", MP_calcPixelMaskProtectSkin},
        {"MP_calcPixelMaskSky", MP_calcPixelMaskSky},
        {"MP_calcPixelMaskGrass", MP_calcPixelMaskGrass},
    };
    const auto it = drivers.find(name);
    // An unlisted name yields null, which the preset test reports together with the name.
    return it == drivers.end() ? nullptr : it->second;
}

struct SMaskChainPresetRun
{
    std::string name;
    MP_Params params;
};

void RecordMaskChainPresetRun(const char* name, int, int, const MP_Params* p, void* ctx)
{
    // Name and parameters are copied, so the runs can be replayed after the preset call has
    // returned. The context must be a vector of this record type.
    static_cast<std::vector<SMaskChainPresetRun>*>(ctx)->push_back({name, *p});
}

} // namespace

TEST_F(MaskChain, ALaterOperatorActsOnlyThroughTheMask)
{
    const ChainMap mask = MaskChainVignetteMap(m_Source);
    CPostProcessing alone;
    alone.m_vecOperators = {MaskChainBrighten(0.8f)};
    const ChainImage all = ProcessMaskChain(alone, m_Source);

    CPostProcessing pp;
    pp.m_vecOperators = {MaskChainVignette(), MaskChainBrighten(0.8f)};
    const ChainImage out = ProcessMaskChain(pp, m_Source);
    size_t dark = 0, bright = 0;
    for (int i = 0; i < kChainN; ++i) {
        // The 16-bit mask becomes a weight out of 16384. A full mask gives 65535 >> 2 = 16383,
        // just short of the whole: 30000 over a source of 10000 blends to 29998. The largest sum
        // still fits an int.
        const int w = mask[size_t(i)] >> 2;
        for (int c = 0; c < 3; ++c) {
            const size_t k = size_t(i) * 3 + c;
            ASSERT_EQ(out[k], uint16_t((all[k] * w + m_Source[k] * (16384 - w)) >> 14)) << i;
            if (mask[size_t(i)] == 0) {
                ++dark;
                EXPECT_EQ(out[k], m_Source[k]);
            } else if (mask[size_t(i)] > 60000) {
                ++bright;
                EXPECT_NE(out[k], m_Source[k]);
            }
        }
    }
    // Without pixels at both ends of the mask, the checks in the branches above would pass without
    // testing anything.
    EXPECT_GT(dark, 0u);
    EXPECT_GT(bright, 0u);
}

TEST_F(MaskChain, RemovingTheMaskEndsTheBlending)
{
    CPostProcessing masked;
    masked.m_vecOperators = {MaskChainVignette(), MaskChainBrighten(0.8f)};
    const ChainImage between = ProcessMaskChain(masked, m_Source);
    CPostProcessing after;
    after.m_vecOperators = {MaskChainBrighten(0.7f)};
    // The second step starts from the masked result but in a chain without a mask, so the single
    // chain below matches only if the removal lets its last operator act in full.
    const ChainImage expect = ProcessMaskChain(after, between);

    CPostProcessing pp;
    pp.m_vecOperators = {MaskChainVignette(), MaskChainBrighten(0.8f), MaskChainOp("MP_calcPixelMaskRemove"),
                         MaskChainBrighten(0.7f)};
    EXPECT_EQ(ProcessMaskChain(pp, m_Source), expect);
    EXPECT_EQ(MP_GetPipelineMaskBuffer(), nullptr);
}

TEST_F(MaskChain, TheSeriesPresetsRunTheSameDrivers)
{
    // Vignette, exponential vignette with level, detail with level, curve,
    // skin protection, sky, gradient, saturation, and two-run groups.
    const int presets[] = {30, 110, 104, 14, 2, 6, 39, 28, 47, 76, 98};
    // A patch of skin on the left for the skin protection.
    for (int y = 0; y < kChainH; ++y)
        for (int x = 0; x < 12; ++x) {
            uint16_t* px = &m_Source[(size_t(y) * kChainW + x) * 3];
            px[0] = 52000;
            px[1] = 39000;
            px[2] = 32000;
        }
    for (int id : presets) {
        std::vector<SMaskChainPresetRun> runs;
        MP_SetDispatchObserver(RecordMaskChainPresetRun, &runs);
        ChainImage buffer = m_Source;
        CExposureSeries::CreateMaskFromPreset(buffer.data(), kChainW, kChainH, kChainW, kChainH, 0, id, 0.0f);
        // Detached before the replay, so nothing can be appended to the list while it is being
        // iterated.
        MP_SetDispatchObserver(nullptr, nullptr);
        ASSERT_FALSE(runs.empty()) << id;
        ASSERT_NE(MP_GetPipelineMaskBuffer(), nullptr) << id;
        // Kept as a copy because the allocation below sets up the buffers anew for the replay.
        const ChainMap presetMask(MP_GetPipelineMaskBuffer(), MP_GetPipelineMaskBuffer() + kChainN);
        EXPECT_EQ(buffer, m_Source) << "nothing shown, preset " << id;

        MP_AllocPipelineBuffers(kChainW, kChainH, 1);
        ChainImage img = m_Source;
        // Replayed in recorded order on one set of buffers, so a preset made of several runs
        // builds up its map as it did the first time.
        for (SMaskChainPresetRun& r : runs) {
            MP_KernelDriverFn* fn = MaskChainPresetDriver(r.name);
            ASSERT_NE(fn, nullptr) << r.name;
            ASSERT_EQ(fn(kChainW, kChainH, img.data(), img.data(), 6, 6, &r.params), 0) << r.name;
        }
        const ChainMap direct(MP_GetPipelineMaskBuffer(), MP_GetPipelineMaskBuffer() + kChainN);
        EXPECT_EQ(presetMask, direct) << id;
        // Two maps at 65535 everywhere would also be equal, so this makes sure the preset had an
        // effect.
        EXPECT_NE(presetMask, ChainMap(kChainN, 65535)) << "the preset selects, " << id;
        MP_FreePipelineBuffers(1);
    }
}

} // namespace mask_chain_test
