#pragma once
// Helpers of the grain operator tests: the grain textures in slots 900-917
// (64 x 64 RGB48: seeded noise, a checker, a single bright dot), parameter
// records of the seven grain drivers at their catalogue defaults, the
// engine's generator step and the video frame.
#include "engine/runtime/mp_maths.h"
#include "tests/engine/operators/operator_test_util.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace graintest {

constexpr int kFirstSlot = 900;
constexpr int kTextures = 18;
constexpr int kTextureSide = 64;
constexpr int kCheckerSlot = 916;
constexpr int kDotSlot = 917;

inline uint32_t Step(uint32_t s)
{
    return s * 214013u + 2531011u;
}
inline int Draw(uint32_t s)
{
    return int((s >> 16) & 32767u);
}

// A malloc'ed 64 x 64 RGB48 texture; kind 0 seeded noise, 1 checker of 8 px
// squares, 2 a single bright texel at (32, 32) on black.
inline unsigned short* DrawGrainTexture(int kind, uint32_t seed)
{
    const size_t n = size_t(kTextureSide) * kTextureSide;
    auto* px = static_cast<unsigned short*>(std::malloc(n * 6));
    for (size_t i = 0; i < n; ++i) {
        const int x = int(i % kTextureSide), y = int(i / kTextureSide);
        unsigned short v = 0;
        if (kind == 0) {
            seed = Step(seed);
            v = static_cast<unsigned short>(Draw(seed) * 2);
        } else if (kind == 1) {
            v = ((x / 8 + y / 8) & 1) ? 65535 : 0;
        } else {
            v = (x == 32 && y == 32) ? 65535 : 0;
        }
        px[3 * i] = static_cast<unsigned short>(v / 2);
        px[3 * i + 1] = v;
        px[3 * i + 2] = static_cast<unsigned short>(65535 - v);
    }
    return px;
}

inline void PutGrainTexture(int slot, int kind, uint32_t seed)
{
    MP_UI_SetImageSlot(slot, kTextureSide, kTextureSide, DrawGrainTexture(kind, seed), 6);
}

// The operator fixture with the eighteen grain textures installed for each
// test and removed after it; video frame 0 at 30 frames per second.
class GrainTest : public optest::OperatorTest
{
protected:
    void SetUp() override
    {
        optest::OperatorTest::SetUp();
        for (int i = 0; i < kTextures; ++i) {
            const int slot = kFirstSlot + i;
            PutGrainTexture(slot, slot == kCheckerSlot ? 1 : (slot == kDotSlot ? 2 : 0), 1000u + uint32_t(i));
        }
        MP_UI_SetVideoFrameNumber(0);
    }
    void TearDown() override
    {
        for (int i = 0; i < kTextures; ++i)
            MP_FreeImageSlot(kFirstSlot + i);
        MP_UI_SetVideoFrameNumber(0);
        optest::OperatorTest::TearDown();
    }
};

// Six-point curve row with all y values y.
inline void SetFlatGrainCurve(MP_Params& p, int row, float y)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * float(i);
        p.p[row][2 * i + 1] = y;
    }
}

inline MP_Params GrainBaseParams()
{
    MP_Params p{};
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    return p;
}

// The seven drivers with their catalogue defaults, a flat curve, method 0
// and opacity 100.
struct SGrainKernel
{
    const char* name;
    int curveRow;
    int comboRow;
};
inline const std::vector<SGrainKernel>& GrainKernels()
{
    static const std::vector<SGrainKernel> k = {
        {"MP_calcPixelAddGrain", 2, 3},        {"MP_calcPixelFractalGrain", 3, 4},
        {"MP_calcPixelFractalHSVGrain", 3, 4}, {"MP_calcPixelFractalHSLGrain", 3, 4},
        {"MP_calcPixelAnalogGrain", 4, 6},     {"MP_calcPixelAnalogHSVGrain", 4, 6},
        {"MP_calcPixelAnalogHSLGrain", 4, 6},
    };
    return k;
}

inline MP_Params GrainDefaults(const SGrainKernel& k)
{
    MP_Params p = GrainBaseParams();
    const std::string name = k.name;
    if (name == "MP_calcPixelAddGrain") {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.1f;
    } else if (name.find("Fractal") != std::string::npos) {
        p.p[0][0] = 0.125f;
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.5125f;
    } else {
        p.p[0][0] = 0.0f;
        p.p[1][0] = 0.125f;
        p.p[2][0] = 0.251f;
        p.p[3][0] = 0.5f;
        p.p[5][2] = p.p[5][3] = p.p[5][4] = 1.0f;
    }
    SetFlatGrainCurve(p, k.curveRow, 1.0f);
    p.p[k.comboRow][0] = 0.0f;
    p.p[k.comboRow][1] = 100.0f;
    return p;
}

// A smooth colour ramp with some texture: hue across, brightness down.
inline optest::Image GrainPhoto(int w, int h)
{
    optest::Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = 2000 + (60000 * y) / (h > 1 ? h - 1 : 1);
            const int u = (40000 * x) / (w > 1 ? w - 1 : 1);
            optest::SetPixel(img, w, x, y, static_cast<unsigned short>(v),
                             static_cast<unsigned short>((v + u) % 65536), static_cast<unsigned short>(65535 - v / 2));
        }
    return img;
}

}  // namespace graintest
