// The shipped networks: each model's measure on the held-out pictures (the
// training tool's --measure: PSNR gain of the denoise stages, the share of
// the distance to the operator chain each look keeps, sky IoU, depth rank
// correlation, fusion weight-map error and the MEF-SSIM of a held-out
// bracket fused with each fusion net's weights beside "Durchschnitt" with
// weights of 1), the same for make_data.py's photo bracket of the bench data
// (800 x 600; /work/shared/bench-data, made into /tmp/bench-data/ai-fusion-800
// unless TARVO_FUSION_BRACKET names a folder with ev_m2.tif .. ev_p2.tif)
// beside enfuse's defaults on the same frames, then the time of each network
// on a 6 MP picture, one thread and all threads.
// Exits 1 when a model is missing or misses its stated measure, or when a
// fusion net fuses the photo bracket below "Durchschnitt" (MISS line).
// TARVO_FUSION_ONLY=1 stops after the fusion figures.
#include "app/train_models/fusion_measure.h"
#include "bench/bench_images.h"
#include "engine/nn/mp_nn_store.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/operators/ai/mp_ai_tools.h"
#include "engine/runtime/mp_settings.h"
#include "model/network_install.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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

const char* const kDataTools = "/work/shared/bench-data/make_data.py";
const char* const kFrames[5] = {"ev_m2.tif", "ev_m1.tif", "ev_0.tif", "ev_p1.tif", "ev_p2.tif"};

// The photo bracket's folder, made by the bench data's script when missing.
QString PhotoBracket()
{
    QString dir = qEnvironmentVariable("TARVO_FUSION_BRACKET");
    if (!dir.isEmpty())
        return dir;
    const QString root = QStringLiteral("/tmp/bench-data/ai-fusion-800");
    dir = root + QStringLiteral("/bracket");
    if (!QFileInfo::exists(dir + QStringLiteral("/ev_p2.tif")) && QFileInfo::exists(QString::fromLatin1(kDataTools))) {
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedChannels);
        make.start(QStringLiteral("/usr/bin/python3"),
                   {QString::fromLatin1(kDataTools), QStringLiteral("--width"), QStringLiteral("800"),
                    QStringLiteral("--height"), QStringLiteral("600"), QStringLiteral("--only"),
                    QStringLiteral("bracket"), QStringLiteral("--out"), root});
        make.waitForFinished(600000);
    }
    return dir;
}

// MEF-SSIM of the photo bracket fused by each fusion net, by "Durchschnitt"
// (every weight 1) and by enfuse with its defaults; false on a miss.
bool FusionOnPhotoBracket()
{
    std::printf("\n== Fusion weights on the bench data's photo bracket ==\n");
    const QString dir = PhotoBracket();
    std::vector<FusionMeasure::SFrame> frames;
    QStringList files;
    for (const char* name : kFrames) {
        const QString f = dir + QLatin1Char('/') + QLatin1String(name);
        benchimages::Image px;
        int w = 0, h = 0;
        if (!benchimages::LoadRGB48(f, px, w, h)) {
            std::printf("MISS: no photo bracket in %s (%s makes it)\n", qPrintable(dir), kDataTools);
            return false;
        }
        frames.push_back({w, h, std::move(px)});
        files << f;
    }
    std::printf("%s, %d x %d, 5 frames\n", qPrintable(dir), frames[0].w, frames[0].h);
    const double average = FusionMeasure::MefSsim(FusionMeasure::Fuse(frames, "MP_calcPixelHDRaverage"), frames);
    std::printf("%-36s MEF-SSIM %.4f\n", "Durchschnitt, weights 1", average);
    bool ok = average > 0.0;
    const struct
    {
        const char* file;
        int slot;
        const char* kernel;
    } nets[2] = {{"HDR/FusionBalanced.ai", MP_AI_SLOT_HDR_BALANCED, "MP_calcPixelAIHDR01"},
                 {"HDR/FusionSoft.ai", MP_AI_SLOT_HDR_SOFT, "MP_calcPixelAIHDR02"}};
    for (const auto& n : nets) {
        QString error;
        double ai = -1.0;
        if (NetworkInstall::loadIntoSlot(QStringLiteral(TARVO_AI_DIR "/") + QLatin1String(n.file), n.slot, &error)) {
            ai = FusionMeasure::MefSsim(FusionMeasure::Fuse(frames, n.kernel), frames);
            MP_NN_FreeAIBuffer(n.slot);
        }
        const bool pass = ai >= average && ai > 0.0;
        ok = ok && pass;
        std::printf("%-36s MEF-SSIM %.4f  %s (Durchschnitt %.4f)\n", n.file, ai, pass ? "PASS" : "MISS", average);
    }
    const QString enfuse = QStandardPaths::findExecutable(QStringLiteral("enfuse"));
    QTemporaryDir tmp;
    if (enfuse.isEmpty() || !tmp.isValid()) {
        std::printf("%-36s not installed (scripts/bench-deps)\n", "enfuse");
        return ok;
    }
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMP_NUM_THREADS"), QStringLiteral("2"));
    run.setProcessEnvironment(env);
    const QString out = tmp.filePath(QStringLiteral("enfuse.tif"));
    run.start(enfuse, QStringList{QStringLiteral("-o"), out} + files);
    run.waitForFinished(600000);
    benchimages::Image px;
    int w = 0, h = 0;
    if (run.exitCode() == 0 && benchimages::LoadRGB48(out, px, w, h))
        std::printf("%-36s MEF-SSIM %.4f (peer, its defaults)\n", "enfuse",
                    FusionMeasure::MefSsim({w, h, std::move(px)}, frames));
    else
        std::printf("%-36s failed\n", "enfuse");
    return ok;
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
    const int all = QThread::idealThreadCount();
    MP_UI_Init(nullptr, all, 1920, 1080);
    const bool photos = FusionOnPhotoBracket();
    if (qEnvironmentVariableIsSet("TARVO_FUSION_ONLY")) {
        MP_UI_Release();
        return measured == 0 && photos ? 0 : 1;
    }

    std::printf("\n== Network time on 3000 x 2000 ==\n");
    const int w = 3000, h = 2000;
    std::vector<unsigned short> src(size_t(w) * h * 3), dst(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = (unsigned short)((i * 2654435761u) >> 16);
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
    return measured == 0 && photos ? 0 : 1;
}
