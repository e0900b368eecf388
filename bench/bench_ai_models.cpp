// The shipped networks: each model's measure on the held-out pictures (the
// training tool's --measure: PSNR gain of the denoise stages, the share of
// the distance to the operator chain each look keeps, sky IoU, depth rank
// correlation, fusion weight-map error and the MEF-SSIM of a held-out
// bracket fused with each fusion net's weights beside "Durchschnitt" with
// weights of 1), then the time of each network on a
// 6 MP picture, one thread and all threads.
// Exits 1 when a model is missing or misses its stated measure.
#include "engine/nn/mp_nn_store.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_settings.h"
#include "model/network_install.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <vector>

namespace {

double RunOnce(int slot, const std::vector<unsigned short>& src, std::vector<unsigned short>& dst, int w, int h)
{
    const int n = slot;
    const float cx[6] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, cy[6] = {1, 1, 1, 1, 1, 1};
    QElapsedTimer t;
    t.start();
    MP_NN_ApplyNetworkRGB(src.data(), dst.data(), w, h, 1.0f, cx, cy, MP_NN_GetAIBufferWeights1(n),
                          MP_NN_GetAIBufferWeights2(n), MP_NN_GetAIBufferWeights3(n), MP_NN_GetAIBufferWeights4(n),
                          MP_NN_GetAIBufferSX(n), MP_NN_GetAIBufferSY(n), MP_NN_GetAIBufferSourceChannel(n),
                          MP_NN_GetAIBufferDY(n), MP_NN_GetAIBufferDY(n), MP_NN_GetAIBufferDestChannel(n),
                          MP_NN_GetAIBufferS1(n), MP_NN_GetAIBufferS2(n), MP_NN_GetAIBufferS3(n),
                          MP_NN_GetAIBufferS4(n), MP_NN_GetAIBufferSE(n), MP_NN_GetAIBufferPosition(n),
                          MP_NN_GetAIBufferFourier(n), MP_NN_GetAIBufferGridsize(n), MP_NN_GetAIBufferAverages(n),
                          MP_NN_GetAIBufferExtended(n), MP_NN_GetAIBufferConvolutionBlur(n),
                          MP_NN_GetAIBufferConvolutionBlurChannel(n), -1, 0.0f, 0.0f);
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("== Measures on the held-out pictures ==\n");
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(QStringLiteral(TARVO_TRAIN_MODELS), {QStringLiteral("--pairs"), QStringLiteral(TARVO_AI_PAIRS),
                                                    QStringLiteral("--measure"), QStringLiteral(TARVO_AI_DIR)});
    if (!tool.waitForFinished(600000) || tool.exitStatus() != QProcess::NormalExit) {
        std::printf("the training tool did not finish\n");
        return 1;
    }
    const int measured = tool.exitCode();

    std::printf("\n== Network time on 3000 x 2000 ==\n");
    const int w = 3000, h = 2000;
    std::vector<unsigned short> src(size_t(w) * h * 3), dst(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = (unsigned short)((i * 2654435761u) >> 16);
    const int all = QThread::idealThreadCount();
    MP_UI_Init(nullptr, all, 1920, 1080);
    QDirIterator it(QStringLiteral(TARVO_AI_DIR), {QStringLiteral("*.ai"), QStringLiteral("*.xai")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    std::printf("%-40s %12s %12s\n", "model", "1 thread ms", "all ms");
    for (const QString& f : files) {
        if (!NetworkInstall::loadIntoSlot(f, 255)) {
            std::printf("%s: refused\n", qPrintable(f));
            return 1;
        }
        MP_InitThreadCount(1);
        const double one = RunOnce(255, src, dst, w, h);
        MP_InitThreadCount(all);
        const double many = RunOnce(255, src, dst, w, h);
        std::printf("%-40s %12.1f %12.1f\n", qPrintable(f.mid(int(qstrlen(TARVO_AI_DIR)) + 1)), one, many);
        MP_NN_FreeAIBuffer(255);
    }
    MP_UI_Release();
    return measured == 0 ? 0 : 1;
}
