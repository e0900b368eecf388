// The painter's area recompute against the whole-image recompute with many
// layers at once: a stroke on a fresh image (masks painted only inside the
// stroke's rectangle, the result a copy of the source) must give exactly the
// whole-image bytes, inside the rectangle and out.
#include "engine/editing/mp_painter_effects.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include "tests/engine/editing/painter_test_textures.h"
#include "tests/support/test_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using AreaImage = std::vector<unsigned short>;

constexpr int kAreaTexSlot = 1275;

class PainterArea : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
    void SetUp() override { MP_UI_SetDebugOutput(0); }
    void TearDown() override
    {
        MP_InitThreadCount(4);
        MP_UI_SetDebugOutput(0);
        MP_FreeImageSlot(kAreaTexSlot);
    }
};

struct SAreaLayerSet
{
    const char* label;
    std::vector<int> standard;  // Standard layer ids, every other one smart
    bool texture;  // with a distorting composite layer and a texture layer, over a quiet image (the
                   // texture's relief then follows the gradient)
};

// The bench's five and eleven layers, and the neighbourhood layers with a composite and a texture.
const SAreaLayerSet kAreaLayerSets[] = {
    {"five", {MP_SP_EXPOSE, MP_SP_EXPOSE_NEG, MP_SP_COLORINTENSITY, MP_SP_SHARPEN, MP_SP_BLUR}, false},
    {"eleven",
     {MP_SP_EXPOSE, MP_SP_EXPOSE_NEG, MP_SP_COLORINTENSITY, MP_SP_SHARPEN, MP_SP_BLUR, MP_SP_DETAILS, MP_SP_CONTRAST,
      MP_SP_COLORSHIFT, MP_SP_CONTRAST_NEG, MP_SP_DETAILS_NEG, MP_SP_COLORINTENSITY_NEG},
     false},
    {"neighbourhoodCompositeTexture",
     {MP_SP_BEAUTY, MP_SP_DETAILS, MP_SP_BLUR, MP_SP_SHARPEN, MP_SP_DETAILS_NEG},
     true},
};

// Masks with noise inside the mask rectangle [mx0, mx1) x [my0, my1), 0
// elsewhere (the image is twice the mask: every painted pixel lies inside the
// image region, up to its borders).
AreaImage AreaStrokeMask(int w, int h, int mx0, int my0, int mx1, int my1, unsigned seed)
{
    AreaImage mask(size_t(w) * h, 0);
    const AreaImage noise = TestImages::SeededValues(mask.size(), seed, 1, 65535);
    for (int y = my0; y < my1; ++y)
        for (int x = mx0; x < mx1; ++x)
            mask[size_t(y) * w + x] = noise[size_t(y) * w + x];
    return mask;
}

TEST_F(PainterArea, AStrokeOnManyLayersGivesTheWholeImageBytesAndLeavesTheRestAlone)
{
    painter_textures::PutChecker(kAreaTexSlot, 32, 32, 4);
    // Image sides twice the mask's; the small image's texture map has no blur pass.
    const int sizes[][3] = {{150, 100, 6}, {40, 30, 3}};
    for (const auto& size : sizes) {
        const int W = size[0], H = size[1], w = W / 2, h = H / 2;
        const int half = size[2];  // mask pixels: 707 x the area scale
        const AreaImage reference = TestImages::SeededValues(size_t(W) * H * 3, 51);
        const AreaImage loud = TestImages::SeededValues(size_t(W) * H * 3, 52, 500, 65000);
        const AreaImage quiet = TestImages::SeededValues(size_t(W) * H * 3, 53, 29000, 31000);
        const AreaImage picture = TestImages::SeededValues(size_t(w) * h * 3, 54);
        // Centre, the four corners, the four edges and a rectangle covering all.
        const int centres[][3] = {{w / 2, h / 2, half}, {0, 0, half},     {w - 1, h - 1, half}, {w - 1, 0, half},
                                  {0, h - 1, half},     {w / 2, 0, half}, {0, h / 2, half},     {w - 1, h / 2, half},
                                  {w / 2, h - 1, half}, {w / 2, h / 2, 200}};
        for (const SAreaLayerSet& set : kAreaLayerSets)
            for (const auto& c : centres) {
                const AreaImage& source = set.texture ? quiet : loud;
                SCOPED_TRACE(std::string(set.label) + " " + std::to_string(W) + " x " + std::to_string(H) + " at " +
                             std::to_string(c[0]) + "," + std::to_string(c[1]) + " half " + std::to_string(c[2]));
                const int mx0 = std::max(0, c[0] - c[2]), mx1 = std::min(w, c[0] + c[2]);
                const int my0 = std::max(0, c[1] - c[2]), my1 = std::min(h, c[1] + c[2]);
                std::vector<AreaImage> masks;
                for (size_t i = 0; i < set.standard.size() + 2; ++i)
                    masks.push_back(AreaStrokeMask(w, h, mx0, my0, mx1, my1, unsigned(60 + i)));
                AreaImage src = source, whole(source.size(), 3), area = source, kept(source.size(), 7);
                SSePa_PainterData d;
                d.uiWidth = W;
                d.uiHeight = H;
                d.uiMaskWidth = w;
                d.uiMaskHeight = h;
                d.pReference = reference.data();
                d.pSource = src.data();
                for (size_t i = 0; i < set.standard.size(); ++i) {
                    const int id = set.standard[i];
                    d.pStdMask[id] = masks[i].data();
                    d.iStdActive[id] = 1;
                    d.fStdIntensity[id] = 0.5f + 0.04f * float(i);
                    d.iStdSmartMode[id] = int(i % 2);
                }
                if (set.texture) {
                    d.pTxtMask[0] = masks.back().data();
                    d.iTxtActive[0] = 1;
                    d.fTxtIntensity[0] = 0.8f;
                    d.iTxtTextureIdx[0] = kAreaTexSlot;
                    d.iTxtTextureQuality[0] = 2;
                    d.fTxtScale[0] = 2.0f;
                    d.fTxtLuminance[0] = 1.2f;
                    d.fTxtColorSource[0] = 0.4f;
                    d.fTxtGammaR[0] = d.fTxtGammaG[0] = d.fTxtGammaB[0] = 0.5f;
                    d.fTxtSpecularity[0] = 1.0f;
                    d.fTxtImageStructure[0] = 2.0f;
                    d.fTxtDistortH[0] = 0.5f;
                    d.pComMask[2] = masks[masks.size() - 2].data();
                    d.pComImage[2] = const_cast<unsigned short*>(picture.data());
                    d.iComActive[2] = 1;
                    d.fComIntensity[2] = 0.7f;
                    d.fComZoom[2] = 1.0f;
                    d.fComLuminance[2] = 1.0f;
                    d.fComContrast[2] = 0.5f;
                    d.fComSaturation[2] = 0.5f;
                    d.fComTemperature[2] = 0.35f;
                    d.fComAspect[2] = 1.0f;
                    d.fComDistortH[2] = 0.9f;
                    d.fComDistortV[2] = -0.7f;
                }
                d.pResult = whole.data();
                ASSERT_EQ(MP_UI_CalcSPEffects(&d, -1), MP_SUCCESS);

                d.iAreaX = c[0];
                d.iAreaY = c[1];
                d.fAreaScale = float(c[2]) / 707.0f;
                int x0, y0, x1, y1;
                ASSERT_TRUE(MP_CalcSPUpdateRegion(&d, false, &x0, &y0, &x1, &y1));
                // The engine's shared buffer holds other values: the area run must
                // not read what the whole run left there.
                if (unsigned short* shared = MP_GetBuffer(uint64_t(W) * H * 6))
                    std::fill(shared, shared + size_t(W) * H * 3, (unsigned short)12345);
                d.pResult = area.data();
                ASSERT_EQ(MP_UI_CalcSPEffects(&d, -1), MP_SUCCESS);
                EXPECT_EQ(src, source) << "the source is read only";
                size_t bad = 0;
                for (size_t i = 0; i < area.size() && bad < 3; ++i)
                    if (area[i] != whole[i]) {
                        ++bad;
                        const int x = int(i / 3 % size_t(W)), y = int(i / 3 / size_t(W));
                        ADD_FAILURE() << "(" << x << ", " << y << ") channel " << i % 3 << ": " << area[i]
                                      << " expected " << whole[i] << ", region " << x0 << "," << y0 << " " << x1 << "," << y1;
                    }
                EXPECT_NE(whole, source) << "the layers change the stroke's pixels";

                // Another result: outside the region nothing is written.
                d.pResult = kept.data();
                ASSERT_EQ(MP_UI_CalcSPEffects(&d, -1), MP_SUCCESS);
                size_t written = 0;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                        for (int n = 0; n < 3 && !inside; ++n)
                            written += kept[(size_t(y) * W + x) * 3 + n] != 7 ? 1 : 0;
                    }
                EXPECT_EQ(written, 0u) << "values written outside the region";
            }
    }
}

} // namespace
