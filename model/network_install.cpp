/*
 * Moves networks between plain data and the engine: it copies the current network out, and puts
 * loaded data in its place or into a numbered model slot. The engine holds the state, so an
 * installer first sets up the target there, compares the engine's matrix counts with the data, and
 * only then copies weights. The file loaders finish reading and checking before the engine's
 * networks are changed, so a refused file leaves them as they were.
 */
#include "model/network_install.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/nn/mp_nn_store.h"

#include <algorithm>
#include <cstring>

namespace NetworkInstall {

SNetworkFileData currentNetwork(bool withImages)
{
    SNetworkFileData d;
    d.sx = MP_NN_GetSX();
    d.sy = MP_NN_GetSY();
    d.dx = MP_NN_GetDX();
    d.dy = MP_NN_GetDY();
    d.sp = MP_NN_GetSP();
    d.s1 = MP_NN_GetS1();
    d.s2 = MP_NN_GetS2();
    d.s3 = MP_NN_GetS3();
    d.s4 = MP_NN_GetS4();
    d.se = MP_NN_GetSE();
    d.sourcechannel = MP_NN_GetSourceChannel();
    d.destchannel = MP_NN_GetDestChannel();
    d.error = MP_NN_GetError();
    d.error_overfit = MP_NN_GetErrorOverfit();
    d.error_overfit_last = MP_NN_GetErrorOverfitLast();
    d.error_overfit_last2 = MP_NN_GetErrorOverfitLast2();
    d.time = MP_NN_GetTime();
    d.iter = MP_NN_GetIter();
    d.step = MP_NN_GetStep();
    d.subdivide = MP_NN_GetSubdivide();
    d.eta = MP_NN_GetEta();
    d.position = MP_NN_GetPosition();
    d.gridsize = MP_NN_GetGridsize();
    d.fourier = MP_NN_GetFourier();
    d.averages = MP_NN_GetAverages();
    d.extended = MP_NN_GetExtended();
    d.permutation = MP_NN_GetPermutation();
    d.contrast = MP_NN_GetContrast();
    d.convolutionblur = MP_NN_GetConvolutionBlur();
    d.convolutionblurchannel = MP_NN_GetConvolutionBlurChannel();
    d.traingridsizew = MP_NN_GetTrainGridSizeW();
    d.traingridsizeh = MP_NN_GetTrainGridSizeH();
    const float* const w[4] = {MP_NN_GetWeights1(), MP_NN_GetWeights2(), MP_NN_GetWeights3(), MP_NN_GetWeights4()};
    const int counts[4] = {MP_NN_GetWeights1Count(), MP_NN_GetWeights2Count(), MP_NN_GetWeights3Count(),
                           MP_NN_GetWeights4Count()};
    for (int k = 0; k < 4; ++k)
        if (w[k] && counts[k] > 0)
            d.weights[k].assign(w[k], w[k] + counts[k]);
    const unsigned short* src = MP_NN_GetTrainingSourceImage();
    const unsigned short* tgt = MP_NN_GetTrainingTargetImage();
    // Both images are needed. Otherwise the sizes stay 0 x 0, which NetworkFile::write() takes as
    // no training pair.
    if (withImages && src && tgt) {
        d.imagewidth = MP_NN_GetTrainingImageWidth();
        d.imageheight = MP_NN_GetTrainingImageHeight();
        const size_t n = size_t(d.imagewidth) * size_t(d.imageheight) * 3;
        d.source.assign(src, src + n);
        d.target.assign(tgt, tgt + n);
    }
    return d;
}

// Replaces the current network and training pair. The old ones are released before the new network
// is known to fit, so a false return leaves no network, while a new training pair may already be
// in place.
bool setCurrentNetwork(const SNetworkFileData& d, std::uint32_t seed, bool withImages, QString* error)
{
    MP_NN_ReleaseTrainingImages();
    if (withImages && d.imagewidth > 0 && d.imageheight > 0) {
        MP_NN_AllocTrainingImages(d.imagewidth, d.imageheight);
        const size_t n = size_t(d.imagewidth) * size_t(d.imageheight) * 3;
        // The vectors can be empty although the sizes are not, as after a read without images, so
        // their lengths are compared before n * 2 bytes are copied from each.
        if (MP_NN_GetTrainingSourceImage() && d.source.size() == n && d.target.size() == n) {
            std::memcpy(MP_NN_GetTrainingSourceImage(), d.source.data(), n * 2);
            std::memcpy(MP_NN_GetTrainingTargetImage(), d.target.data(), n * 2);
        }
    }
    MP_NN_ReleaseNetwork();
    // Data with only a training pair is a success and leaves the engine without a network.
    if (!NetworkFile::hasNetwork(d))
        return true;
    MP_NN_CreateNetwork(d.sx, d.sy, d.dx, d.dy, d.step, d.subdivide, d.sourcechannel, d.destchannel,
                        d.traingridsizew, d.traingridsizeh, d.position, d.fourier, d.extended, d.permutation,
                        d.contrast, d.gridsize, d.averages, d.convolutionblur, d.convolutionblurchannel, d.s1, d.s2,
                        d.s3, d.s4, d.se, seed);
    float* const w[4] = {MP_NN_GetWeights1(), MP_NN_GetWeights2(), MP_NN_GetWeights3(), MP_NN_GetWeights4()};
    const int counts[4] = {MP_NN_GetWeights1Count(), MP_NN_GetWeights2Count(), MP_NN_GetWeights3Count(),
                           MP_NN_GetWeights4Count()};
    bool fits = MP_NN_HasWeights();
    // A vector of another length than the engine's matrix would make the copy below run past its
    // end or leave part of it unset.
    for (int k = 0; k < 4 && fits; ++k)
        fits = size_t(counts[k]) == d.weights[k].size();
    if (!fits) {
        MP_NN_ReleaseNetwork();
        if (error)
            *error = QStringLiteral("the network does not fit the engine");
        return false;
    }
    for (int k = 0; k < 4; ++k)
        std::copy(d.weights[k].begin(), d.weights[k].end(), w[k]);
    // The network was created without errors, eta, time or iteration count, so these follow here;
    // the time is narrowed to a float.
    MP_NN_SetTrainingState(d.error, d.error_overfit, d.error_overfit_last, d.error_overfit_last2, d.eta,
                           float(d.time), d.iter);
    return true;
}

// Defines the slot first and checks the fit afterwards. On a misfit the slot is freed, so only a
// refused slot number leaves the slots untouched on failure.
bool setSlot(const SNetworkFileData& d, int slot, QString* error)
{
    if (slot < 0 || slot >= MP_NN_SLOTS) {
        if (error)
            *error = QStringLiteral("model slot %1 out of range").arg(slot);
        return false;
    }
    // The order differs from MP_NN_CreateNetwork(): each channel count follows its patch, and
    // extended comes after averages. Swapped int arguments would still compile.
    MP_NN_SetAIBuffer(slot, d.sx, d.sy, d.sourcechannel, d.dx, d.dy, d.destchannel, d.s1, d.s2, d.s3, d.s4, d.se,
                      d.position, d.fourier, d.gridsize, d.averages, d.extended, d.convolutionblur,
                      d.convolutionblurchannel);
    float* const w[4] = {MP_NN_GetAIBufferWeights1(slot), MP_NN_GetAIBufferWeights2(slot),
                         MP_NN_GetAIBufferWeights3(slot), MP_NN_GetAIBufferWeights4(slot)};
    bool fits = MP_NN_IsAIBufferDefined(slot) != 0;
    // Without a complete patch the slot is defined with zeroed matrices.
    const bool network = NetworkFile::hasNetwork(d);
    for (int k = 0; k < 4 && fits; ++k) {
        const std::int64_t count = MP_NN_GetAIBufferWeightCount(slot, k + 1);
        // With a network the counts must agree exactly; without one any count from 0 up is
        // accepted and the matrix is zeroed.
        fits = w[k] && (network ? count == std::int64_t(d.weights[k].size()) : count >= 0);
        if (fits && !network)
            std::fill(w[k], w[k] + count, 0.0f);
    }
    if (!fits) {
        MP_NN_FreeAIBuffer(slot);
        if (error)
            *error = QStringLiteral("model slot %1 cannot hold the network").arg(slot);
        return false;
    }
    // Without a network read() leaves these vectors empty, so nothing is copied and the zeros
    // stay.
    for (int k = 0; k < 4; ++k)
        std::copy(d.weights[k].begin(), d.weights[k].end(), w[k]);
    return true;
}

bool loadIntoSlot(const QString& settingsPath, int slot, QString* error)
{
    SNetworkFileData d;
    // Tested before the file is read, so a wrong slot costs no disk access; setSlot() repeats the
    // test for direct callers.
    if (slot < 0 || slot >= MP_NN_SLOTS) {
        if (error)
            *error = QStringLiteral("model slot %1 out of range").arg(slot);
        return false;
    }
    if (!NetworkFile::read(settingsPath, &d, false, error))
        return false;
    return setSlot(d, slot, error);
}

bool loadCurrent(const QString& settingsPath, std::uint32_t seed, bool withImages, QString* error)
{
    SNetworkFileData d;
    if (!NetworkFile::read(settingsPath, &d, withImages, error))
        return false;
    return setCurrentNetwork(d, seed, withImages, error);
}

}  // namespace NetworkInstall
