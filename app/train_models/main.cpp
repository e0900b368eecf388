// Trains the program's built-in networks and writes them as network files.
//
//   tarvo-train-models --pairs DIR [--seed N] [--iterations N] [--only FILE,FILE...] [--list] OUTDIR
//
// DIR holds the pictures drawn by resources/ai/make_training_pairs.py. The
// targets of the looks are made here by the program's own colour, tone and
// smoothing operators; denoise nets learn the clean scene from its noisy
// copies; the weight, depth and sky nets learn the drawn maps. Every net is
// small (2 x 2 source patches, hidden layers of 8 to 16) and trains in about
// a second. The same seed gives the same files: the stripe count is fixed
// (a constant clock for the stripe timing), and each stripe's sum does not
// depend on the order in which the tasks run.

#include "engine/nn/mp_nn_network.h"
#include "engine/nn/mp_nn_train.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "model/network_file.h"
#include "model/network_install.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

struct SPicture
{
    int w = 0, h = 0;
    Image px;
};

// A 16-bit binary PPM as written by the pair script; false when it is not one.
bool ReadPpm(const QString& path, SPicture* out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > (64 << 20))
        return false;
    const QByteArray all = f.readAll();
    QList<QByteArray> fields;
    int pos = 0;
    while (fields.size() < 4 && pos < all.size()) {
        while (pos < all.size() && std::isspace(static_cast<unsigned char>(all[pos])))
            ++pos;
        int end = pos;
        while (end < all.size() && !std::isspace(static_cast<unsigned char>(all[end])))
            ++end;
        fields.append(all.mid(pos, end - pos));
        pos = end;
    }
    ++pos;
    if (fields.size() < 4 || fields[0] != "P6" || fields[3] != "65535")
        return false;
    const int w = fields[1].toInt(), h = fields[2].toInt();
    if (w < 1 || h < 1 || w > 4096 || h > 4096 || all.size() - pos != qsizetype(w) * h * 6)
        return false;
    out->w = w;
    out->h = h;
    out->px.resize(size_t(w) * h * 3);
    const auto* p = reinterpret_cast<const unsigned char*>(all.constData() + pos);
    for (size_t i = 0; i < out->px.size(); ++i)
        out->px[i] = (unsigned short)((p[2 * i] << 8) | p[2 * i + 1]);
    return true;
}

// One operator run: sliders in p[k][0], full opacity in every row's
// p[k][1], a mask curve of 1 in maskRow (< 0: none).
struct SOpStep
{
    const char* kernel;
    std::vector<float> sliders;
    int maskRow;
};

std::unique_ptr<MP_Params> OpParams(const SOpStep& s)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    p->previewscalingfactor = 1.0f;
    for (auto& row : p->p)
        row[1] = 100.0f;
    for (size_t k = 0; k < s.sliders.size(); ++k)
        p->p[k][0] = s.sliders[k];
    if (s.maskRow >= 0)
        for (int k = 0; k < 6; ++k) {
            p->p[s.maskRow][2 * k] = 0.2f * float(k);
            p->p[s.maskRow][2 * k + 1] = 1.0f;
        }
    return p;
}

bool RunOp(const SOpStep& s, SPicture& img)
{
    auto p = OpParams(s);
    Image out(img.px.size(), 0);
    if (MP_ExecuteKernelCPU(s.kernel, img.w, img.h, img.px.data(), out.data(), 6, 6, p.get(), -1, 0.0f, 1.0f) != 0) {
        std::fprintf(stderr, "tarvo-train-models: operator %s failed\n", s.kernel);
        return false;
    }
    img.px.swap(out);
    return true;
}

SOpStep Temp(float v) { return {"MP_calcPixelColorTemperature", {v}, 1}; }
SOpStep Colour(float v) { return {"MP_calcPixelColorIntensity", {v}, 1}; }
SOpStep Expose(float v) { return {"MP_calcPixelExposureValue", {v, 0.5f}, -1}; }
SOpStep Contrast(float v) { return {"MP_calcPixelLuminanceContrast", {v, 0.3f, 0.5f}, 3}; }
SOpStep Smooth(float v) { return {"MP_calcPixelGaussSmooth", {v}, -1}; }
// Unsharp mask from the smoothing operator: src + amount (src - smooth(src)).
SOpStep Sharpen(float amount) { return {"sharpen", {amount}, -1}; }

bool Apply(const std::vector<SOpStep>& steps, SPicture& img)
{
    for (const SOpStep& s : steps) {
        if (std::strcmp(s.kernel, "sharpen") != 0) {
            if (!RunOp(s, img))
                return false;
            continue;
        }
        SPicture blurred = img;
        if (!RunOp(Smooth(0.3f), blurred))
            return false;
        for (size_t i = 0; i < img.px.size(); ++i) {
            const float v = float(img.px[i]) + s.sliders[0] * (float(img.px[i]) - float(blurred.px[i]));
            img.px[i] = (unsigned short)std::lround(std::fmin(65535.0f, std::fmax(0.0f, v)));
        }
    }
    return true;
}

struct SModel
{
    QString file;                 // below the output folder
    QString source, target;       // pictures of the pair folder (target empty: made by steps)
    std::vector<SOpStep> steps;
    int hidden = 12;
    QString source2, target2;     // a second pair beside the first (mosaic of two)
};

std::vector<SModel> Models()
{
    std::vector<SModel> m;
    const auto look = [&](const char* file, std::vector<SOpStep> steps, int hidden = 12) {
        m.push_back({QString::fromUtf8(file), QStringLiteral("scene_0"), {}, std::move(steps), hidden, {}, {}});
    };
    look("FX/JpgArtifacts.ai", {Smooth(0.3f)});
    look("FX/DayToNight.ai", {Expose(0.25f), Temp(0.15f), Colour(0.3f)});
    look("FX/Optimize.ai", {Contrast(0.6f), Colour(0.6f)});
    look("FX/Sunlight.ai", {Temp(0.55f), Expose(0.6f)});
    look("FX/Compress.ai", {Contrast(0.3f)});
    look("FX/Microdetails.ai", {Sharpen(0.8f)});
    look("FX/Sharpen.ai", {Sharpen(1.2f)});
    look("FX/Denoise.ai", {Smooth(0.35f)});
    look("FX/Glamour.ai", {Smooth(0.3f), Expose(0.6f)});
    look("FX/Details.ai", {Sharpen(0.6f), Contrast(0.6f)});
    look("FX/ColorBalance.ai", {Temp(0.4f), Colour(0.55f)});
    look("FX/ColorAge.ai", {Colour(0.25f), Temp(0.6f)});
    look("FX/BlueShadow.ai", {Temp(0.25f)});
    look("FX/DeHaze.ai", {Contrast(0.8f), Colour(0.65f)});
    look("FX/HDRContrast.ai", {Contrast(0.9f)});
    look("FX/Landscape Autumn.ai", {Temp(0.6f), Colour(0.7f)});
    look("FX/Landscape BW2Color.ai", {Colour(0.8f)});
    look("FX/Landscape Infrared Purple.ai", {Temp(0.1f), Colour(0.8f)});
    look("FX/Landscape Sunset.ai", {Temp(0.7f), Expose(0.45f)});
    look("FX/Landscape Winter.ai", {Temp(0.15f), Colour(0.35f), Expose(0.6f)});
    look("FX/Artwork2.xai", {Smooth(0.35f), Colour(0.7f)});
    look("FX/Artwork5.xai", {Smooth(0.4f), Contrast(0.7f)});
    look("FX/Artwork6.xai", {Smooth(0.35f), Temp(0.6f)});
    look("FX/Artwork9.xai", {Smooth(0.3f), Colour(0.2f)});
    look("FX/Fairytale.ai", {Smooth(0.3f), Colour(0.75f), Expose(0.55f)});
    const float tm[4] = {0.4f, 0.5f, 0.6f, 0.7f};
    for (int i = 0; i < 4; ++i) {
        look(qPrintable(QStringLiteral("Tonemapping/TM %1.ai").arg(i + 1, 2, 10, QLatin1Char('0'))),
             {Expose(tm[i]), Contrast(0.6f)});
        look(qPrintable(QStringLiteral("Tonemapping/TM U%1.ai").arg(i + 1, 2, 10, QLatin1Char('0'))),
             {Expose(tm[i]), Contrast(0.8f), Colour(0.6f)});
    }
    for (int q = 1; q <= 4; ++q)
        look(qPrintable(QStringLiteral("Sharpen/MD Sharpen Q%1.ai").arg(q)), {Sharpen(0.4f * q)}, 6 + 2 * q);
    for (int strength : {12, 25, 50, 100})
        for (int q = 1; q <= 4; ++q)
            m.push_back({QStringLiteral("Denoise/Denoise_%1_q%2.ai").arg(strength, 3, 10, QLatin1Char('0')).arg(q),
                         QStringLiteral("noisy_%1").arg(strength, 3, 10, QLatin1Char('0')),
                         QStringLiteral("scene_0"), {}, 6 + 2 * q, {}, {}});
    m.push_back({QStringLiteral("HDR/FusionBalanced.ai"), QStringLiteral("exposure_dark"),
                 QStringLiteral("weight_balanced_dark"), {}, 12, QStringLiteral("exposure_bright"),
                 QStringLiteral("weight_balanced_bright")});
    m.push_back({QStringLiteral("HDR/FusionSoft.ai"), QStringLiteral("exposure_dark"),
                 QStringLiteral("weight_soft_dark"), {}, 12, QStringLiteral("exposure_bright"),
                 QStringLiteral("weight_soft_bright")});
    m.push_back({QStringLiteral("Mask/Depthmap.ai"), QStringLiteral("depth_scene"), QStringLiteral("depth_map"), {},
                 16, {}, {}});
    m.push_back({QStringLiteral("Mask/Sky.ai"), QStringLiteral("sky_scene"), QStringLiteral("sky_map"), {}, 16, {},
                 {}});
    return m;
}

// Two pictures of one height side by side.
SPicture SideBySide(const SPicture& a, const SPicture& b)
{
    SPicture r;
    r.w = a.w + b.w;
    r.h = a.h;
    r.px.resize(size_t(r.w) * r.h * 3);
    for (int y = 0; y < r.h; ++y) {
        std::memcpy(&r.px[size_t(y) * r.w * 3], &a.px[size_t(y) * a.w * 3], size_t(a.w) * 6);
        std::memcpy(&r.px[(size_t(y) * r.w + a.w) * 3], &b.px[size_t(y) * b.w * 3], size_t(b.w) * 6);
    }
    return r;
}

double ConstantClock()
{
    return 0.0;
}

constexpr int kStep = 32;
int g_iterations = 10;

bool Train(const SModel& model, const QString& pairs, const QString& outDir, std::uint32_t seed)
{
    const auto load = [&](const QString& name, SPicture* p) {
        if (ReadPpm(pairs + QLatin1Char('/') + name + QStringLiteral(".ppm"), p))
            return true;
        std::fprintf(stderr, "tarvo-train-models: %s/%s.ppm is missing or not a 16-bit PPM\n", qPrintable(pairs),
                     qPrintable(name));
        return false;
    };
    SPicture src, tgt;
    if (!load(model.source, &src))
        return false;
    if (model.target.isEmpty()) {
        tgt = src;
        if (!Apply(model.steps, tgt))
            return false;
        if (tgt.px == src.px) {
            std::fprintf(stderr, "tarvo-train-models: %s: the operators left the picture unchanged\n",
                         qPrintable(model.file));
            return false;
        }
    } else if (!load(model.target, &tgt)) {
        return false;
    }
    int mosaic = 1;
    if (!model.source2.isEmpty()) {
        SPicture s2, t2;
        if (!load(model.source2, &s2) || !load(model.target2, &t2))
            return false;
        src = SideBySide(src, s2);
        tgt = SideBySide(tgt, t2);
        mosaic = 2;
    }
    if (src.w != tgt.w || src.h != tgt.h) {
        std::fprintf(stderr, "tarvo-train-models: %s: source and target differ in size\n", qPrintable(model.file));
        return false;
    }

    const int sx = 2, sy = 2, sc = 3, dx = 1, dy = 1, dc = 3;
    MP_NN_CreateNetwork(sx, sy, dx, dy, kStep, 1, sc, dc, mosaic, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, sx * sy * sc,
                        model.hidden, model.hidden, model.hidden / 2 < 3 ? 3 : model.hidden / 2, dx * dy * dc, seed);
    if (!MP_NN_HasWeights()) {
        std::fprintf(stderr, "tarvo-train-models: %s: no network\n", qPrintable(model.file));
        return false;
    }
    MP_NN_InitWeights();
    int slot = 0;
    for (int i = 0; i < g_iterations; ++i) {
        slot = MP_NN_TrainNetwork(0.95f, 0.05f, 20.0f, src.px.data(), tgt.px.data(), src.w, src.h, -1, 1, slot,
                                  i == 0 ? 1 : 0, 0.0f, 1.0f);
        if (slot < 0)
            return false;
    }
    std::printf("%s: error %.6f after %d iterations\n", qPrintable(model.file), double(MP_NN_GetError()),
                MP_NN_GetIter());

    SNetworkFileData data = NetworkInstall::currentNetwork(false);
    data.time = 0.0;  // wall time would make the files differ from run to run
    const QString path = outDir + QLatin1Char('/') + model.file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!NetworkFile::write(path, data, &error)) {
        std::fprintf(stderr, "tarvo-train-models: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: tarvo-train-models --pairs DIR [--seed N] [--iterations N] [--only FILE,...] [--list] "
                         "OUTDIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString pairs, outDir;
    QStringList only;
    std::uint32_t seed = 2026;
    bool list = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--pairs") && i + 1 < args.size())
            pairs = args[++i];
        else if (a == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toUInt();
        else if (a == QLatin1String("--iterations") && i + 1 < args.size())
            g_iterations = std::max(1, std::min(1000, args[++i].toInt()));
        else if (a == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a == QLatin1String("--list"))
            list = true;
        else if (!a.startsWith(QLatin1String("--")) && outDir.isEmpty())
            outDir = a;
        else
            return Usage();
    }
    const std::vector<SModel> models = Models();
    if (list) {
        for (const SModel& m : models)
            std::printf("%s\n", qPrintable(m.file));
        return 0;
    }
    if (pairs.isEmpty() || outDir.isEmpty())
        return Usage();
    for (const QString& name : only) {
        bool known = false;
        for (const SModel& m : models)
            known = known || m.file == name;
        if (!known) {
            std::fprintf(stderr, "tarvo-train-models: no model %s\n", qPrintable(name));
            return 2;
        }
    }

    MP_UI_Init(nullptr, QThread::idealThreadCount(), 1920, 1080);
    SNNTrainHooks hooks;
    hooks.threads = 16;
    hooks.clock = ConstantClock;
    MP_NN_SetTrainHooks(&hooks);
    int rc = 0;
    for (size_t i = 0; i < models.size() && rc == 0; ++i) {
        if (!only.isEmpty() && !only.contains(models[i].file))
            continue;
        if (!Train(models[i], pairs, outDir, seed + std::uint32_t(i)))
            rc = 1;
    }
    MP_NN_SetTrainHooks(nullptr);
    MP_NN_ReleaseNetwork();
    MP_NN_ReleaseTrainingImages();
    MP_UI_Release();
    return rc;
}
