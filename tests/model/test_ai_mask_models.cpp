// The sky mask and depth map with the sky model the build trained, loaded
// by the program's own model reader.
#include "engine/nn/mp_nn_store.h"
#include "engine/operators/ai/mp_ai_tools.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "model/network_install.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#if defined(TARVO_AI_DIR)

namespace {

// Builds a w x h picture, three 16-bit values per pixel, split at h / 2 into two regions of
// clearly different colour. The slopes in x and y keep both regions from being flat, and each
// value stays within 16 bits at the 48 x 36 used below: the top's first channel, for example, runs
// from 30000 to 32350.
std::vector<unsigned short> SkyModelPicture(int w, int h)
{
    std::vector<unsigned short> src(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned short* p = &src[(size_t(y) * w + x) * 3];
            // a bright blue top over a darker, warmer ground
            const bool sky = y < h / 2;
            p[0] = (unsigned short)(sky ? 30000 + x * 50 : 20000 + x * 40);
            p[1] = (unsigned short)(sky ? 42000 + y * 40 : 15000 + y * 30);
            p[2] = (unsigned short)(sky ? 60000 : 9000 + (x * y) % 5000);
        }
    return src;
}

TEST(AIMaskModels, SkyMaskIsTheGammaOfTheTrainedModelsMean)
{
    QString error;
    // TARVO_AI_DIR has to be a string literal, since it is joined to the file name at compile
    // time. Loading is an ASSERT because everything after it reads the weights from this slot.
    ASSERT_TRUE(NetworkInstall::loadIntoSlot(QStringLiteral(TARVO_AI_DIR "/Mask/Sky.ai"), MP_AI_SLOT_SKY, &error))
        << qPrintable(error);
    const int w = 48, h = 36, n = MP_AI_SLOT_SKY;
    const std::vector<unsigned short> src = SkyModelPicture(w, h);
    // The network output as the model runner gives it (flat curve, gain 1).
    std::vector<unsigned short> net(src.size(), 0);
    const float cx[6] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, cy[6] = {1, 1, 1, 1, 1, 1};
    // This direct run is the reference. It takes its buffers from the same slot and the same
    // source picture as the mask call below, so the two can differ only in what the mask step
    // adds.
    ASSERT_EQ(MP_NN_ApplyNetworkRGB(src.data(), net.data(), w, h, 1.0f, cx, cy, MP_NN_GetAIBufferWeights1(n),
                                    MP_NN_GetAIBufferWeights2(n), MP_NN_GetAIBufferWeights3(n),
                                    MP_NN_GetAIBufferWeights4(n), MP_NN_GetAIBufferSX(n), MP_NN_GetAIBufferSY(n),
                                    MP_NN_GetAIBufferSourceChannel(n), MP_NN_GetAIBufferDY(n), MP_NN_GetAIBufferDY(n),
                                    MP_NN_GetAIBufferDestChannel(n), MP_NN_GetAIBufferS1(n), MP_NN_GetAIBufferS2(n),
                                    MP_NN_GetAIBufferS3(n), MP_NN_GetAIBufferS4(n), MP_NN_GetAIBufferSE(n),
                                    MP_NN_GetAIBufferPosition(n), MP_NN_GetAIBufferFourier(n),
                                    MP_NN_GetAIBufferGridsize(n), MP_NN_GetAIBufferAverages(n),
                                    MP_NN_GetAIBufferExtended(n), MP_NN_GetAIBufferConvolutionBlur(n),
                                    MP_NN_GetAIBufferConvolutionBlurChannel(n), -1, 0.0f, 0.0f),
              0);
    // The exponent e falls as gamma rises: 0.05 gives 1.882, 0.5 gives exactly 1 and 0.95 gives
    // 0.118. A mean of a quarter of full scale thus stays a quarter at 0.5, sinks to about 0.07 at
    // 0.05 and rises to about 0.85 at 0.95.
    for (float gamma : {0.05f, 0.5f, 0.95f}) {
        std::vector<unsigned short> mask(size_t(w) * h, 7);
        ASSERT_EQ(MP_CalcAISkyMask(gamma, w, h, src.data(), mask.data(), nullptr, 0, 0.0f, 0.0f), 0) << gamma;
        const float e = (1.0f - gamma) * 1.96f + 0.02f;
        for (size_t i = 0; i < mask.size(); ++i) {
            const int m = (int(net[i * 3]) + int(net[i * 3 + 1]) + int(net[i * 3 + 2])) / 3;
            const int expect = int(std::pow(float(m) / 65535.0f, e) * 65535.0f);
            // One step of tolerance, because both sides cut a float power down to an integer and
            // may land on either side of a whole number.
            ASSERT_NEAR(int(mask[i]), expect, 1) << gamma << " at " << i;
        }
    }
    // The same model as a depth network: it runs on the smoothed picture.
    ASSERT_TRUE(
        NetworkInstall::loadIntoSlot(QStringLiteral(TARVO_AI_DIR "/Mask/Sky.ai"), MP_AI_SLOT_DEPTHMAP, &error));
    std::vector<unsigned short> depth(size_t(w) * h, 7), sky(size_t(w) * h, 7);
    ASSERT_EQ(MP_CalcAIDepthMap(0.5f, 0.5f, w, h, src.data(), depth.data(), nullptr, 0, 0.0f, 0.0f), 0);
    ASSERT_EQ(MP_CalcAISkyMask(0.5f, w, h, src.data(), sky.data(), nullptr, 0, 0.0f, 0.0f), 0);
    // The buffer was filled with 7, so this fails if the call returns 0 without writing a result.
    EXPECT_NE(depth, std::vector<unsigned short>(depth.size(), 7));
    // The networks stay in their numbered slots after the calls, so both are released here.
    MP_NN_FreeAIBuffer(MP_AI_SLOT_SKY);
    MP_NN_FreeAIBuffer(MP_AI_SLOT_DEPTHMAP);
}

}  // namespace

#endif
