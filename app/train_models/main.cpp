// Trains the program's built-in networks and writes them as network files.
//
//   tarvo-train-models --pairs DIR [--seed N] [--iterations N] [--only FILE,FILE...] [--list] OUTDIR
//   tarvo-train-models --pairs DIR --measure [--only FILE,...] MODELDIR
//
// --measure runs the networks of MODELDIR on the held-out pictures and prints
// each one's measure against its stated bound: the PSNR gain of a denoise
// net, the share of the distance to its operator chain a look keeps, the sky
// IoU, the depth rank correlation, the weight-map error of a fusion net and
// the MEF-SSIM of the held-out bracket fused with its weights, beside the same
// bracket fused by "Durchschnitt" with weights of 1.
//
// DIR holds the pictures drawn by resources/ai/make_training_pairs.py. The
// targets of the looks are made here by the program's own colour, tone and
// smoothing operators; denoise nets learn the clean scenes from their noisy
// copies; the depth and sky nets learn the drawn maps, the fusion weight nets
// the well-exposedness of their frames' blur (an input the engine builds). Each net
// trains on a mosaic of several pictures, reports its error on a held-out
// picture and must reach its stated training error (else the tool fails;
// --iterations replaces the counts and drops that check). The nets are small
// (2 x 2 or 3 x 3 source patches, hidden layers of 8 to 16) and are written
// without their training pair. The same seed gives the same files: the
// stripe count is fixed (a constant clock for the stripe timing), and each
// stripe's sum does not depend on the order in which the tasks run.

#include "app/train_models/fusion_measure.h"
#include "engine/imaging/mp_blur.h"
#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_infer.h"
#include "engine/nn/mp_nn_network.h"
#include "engine/nn/mp_nn_store.h"
#include "engine/nn/mp_nn_train.h"
#include "engine/operators/ai/mp_ai_tools.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_init_neighbours.h"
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

// One network: its training pairs (a mosaic side by side), the held-out
// pair the tool reports, the layout, and the error the training must reach.
struct SModel
{
    QString file;                 // below the output folder
    QStringList sources, targets; // pictures of the pair folder (targets empty: made by steps)
    std::vector<SOpStep> steps;
    int hidden = 12;
    int patch = 2;                // sx = sy
    int position = 0;             // the position inputs
    int iterations = 80;
    float maxError = 0.0f;        // stated training error; above it the tool fails
    float minGain = 0.0f;         // stated held-out bound (see Measure)
    int start = 0;                // 1: from the best 3 x 3 smoothing, 2: from the least-squares 3 x 3 filter,
                                  // 3: from the least-squares colour matrix
    QString heldSource, heldTarget;
    int blurBit = -1;             // fusion weights: the grey blur input (feature bit 0..3) their target is made of
    float sigma = 0.0f;           // fusion weights: width of the well-exposedness around mid grey
};

QStringList Suffixed(const QString& base, const QStringList& suffixes)
{
    QStringList r;
    for (const QString& s : suffixes)
        r << base + s;
    return r;
}

// The fusion weight targets (see Models()): both from the widest blur
// (32 % of the long side), Soft around mid grey with a wider bell.
constexpr int kFusionBlurBalanced = 3, kFusionBlurSoft = 3;
constexpr float kFusionSigmaBalanced = 0.2f, kFusionSigmaSoft = 0.3f;

// The grey of the network's blur input of a feature bit 0..3: the blur the
// network engine builds for that bit (radius 0.5, 2, 8 or 32 % of the long
// side, two passes), averaged over the channels as a grey input is.
std::vector<float> BlurredGrey(const SPicture& src, int bit)
{
    static const int kShare[4] = {5, 20, 80, 320};
    const int L = std::max(src.w, src.h);
    const int radius = std::max(2, kShare[bit & 3] * L / 1000);
    Image blurred(src.px.size()), temp(src.px.size());
    std::vector<float> g(size_t(src.w) * src.h, 0.0f);
    if (MP_MT_BlurRGB48BufferWithTemp(radius, 2, src.w, src.h, src.px.data(), blurred.data(), 6, 6, temp.data()) < 0)
        return {};
    for (size_t i = 0; i < g.size(); ++i)
        g[i] = float(int(blurred[3 * i]) + int(blurred[3 * i + 1]) + int(blurred[3 * i + 2])) / 3.0f / 65535.0f;
    return g;
}

// Fusion weight target of a frame: f = exp(-(g - 0.5)^2 / (2 sigma^2)) of
// the blurred grey g. The operator turns a net output v into a weight of
// min(1, 2 sqrt(v)) at its default gain and exponent, so the net learns
// v = f^2 / 4; every channel holds it.
SPicture FusionTarget(const SPicture& src, int bit, float sigma)
{
    const std::vector<float> g = BlurredGrey(src, bit);
    SPicture t{src.w, src.h, Image(src.px.size(), 0)};
    if (g.empty())
        return {};
    for (size_t i = 0; i < g.size(); ++i) {
        const float d = g[i] - 0.5f;
        const float f = std::exp(-d * d / (2.0f * sigma * sigma));
        const auto v = (unsigned short)std::lround(f * f * 0.25f * 65535.0f);
        t.px[3 * i] = t.px[3 * i + 1] = t.px[3 * i + 2] = v;
    }
    return t;
}

std::vector<SModel> Models()
{
    std::vector<SModel> m;
    const QStringList scenes = {QStringLiteral("scene_0"), QStringLiteral("scene_1"), QStringLiteral("scene_2"),
                                QStringLiteral("scene_3")};
    const auto look = [&](const QString& file, std::vector<SOpStep> steps, int hidden = 12, float maxError = 0.005f,
                          int start = 0) {
        SModel x;
        if (start) {
            x.start = start;
            x.patch = 3;
            x.iterations = 12;
        }
        x.file = file;
        x.sources = scenes;
        x.steps = std::move(steps);
        x.hidden = hidden;
        x.maxError = maxError;
        x.minGain = 0.07f;
        x.heldSource = QStringLiteral("scene_h");
        m.push_back(std::move(x));
    };
    // Local filters start as the 3 x 3 filter nearest to their chain, colour
    // looks (where that measured nearer) as the nearest colour matrix.
    look(QStringLiteral("FX/JpgArtifacts.ai"), {Smooth(0.3f)}, 12, 0.005f, 2);
    look(QStringLiteral("FX/DayToNight.ai"), {Expose(0.25f), Temp(0.15f), Colour(0.3f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/Optimize.ai"), {Contrast(0.6f), Colour(0.6f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/Sunlight.ai"), {Temp(0.55f), Expose(0.6f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/Compress.ai"), {Contrast(0.3f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/Microdetails.ai"), {Sharpen(0.8f)}, 12, 0.005f, 2);
    look(QStringLiteral("FX/Sharpen.ai"), {Sharpen(1.2f)}, 12, 0.005f, 2);
    look(QStringLiteral("FX/Denoise.ai"), {Smooth(0.35f)}, 12, 0.005f, 2);
    look(QStringLiteral("FX/Glamour.ai"), {Smooth(0.3f), Expose(0.6f)});
    look(QStringLiteral("FX/Details.ai"), {Sharpen(0.6f), Contrast(0.6f)});
    look(QStringLiteral("FX/ColorBalance.ai"), {Temp(0.4f), Colour(0.55f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/ColorAge.ai"), {Colour(0.25f), Temp(0.6f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/BlueShadow.ai"), {Temp(0.25f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/DeHaze.ai"), {Contrast(0.8f), Colour(0.65f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/HDRContrast.ai"), {Contrast(0.9f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/Landscape Autumn.ai"), {Temp(0.6f), Colour(0.7f)});
    look(QStringLiteral("FX/Landscape BW2Color.ai"), {Colour(0.8f)});
    look(QStringLiteral("FX/Landscape Infrared Purple.ai"), {Temp(0.1f), Colour(0.8f)});
    look(QStringLiteral("FX/Landscape Sunset.ai"), {Temp(0.7f), Expose(0.45f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/Landscape Winter.ai"), {Temp(0.15f), Colour(0.35f), Expose(0.6f)}, 12, 0.005f, 3);
    look(QStringLiteral("FX/Artwork2.xai"), {Smooth(0.35f), Colour(0.7f)});
    look(QStringLiteral("FX/Artwork5.xai"), {Smooth(0.4f), Contrast(0.7f)});
    look(QStringLiteral("FX/Artwork6.xai"), {Smooth(0.35f), Temp(0.6f)});
    look(QStringLiteral("FX/Artwork9.xai"), {Smooth(0.3f), Colour(0.2f)});
    look(QStringLiteral("FX/Fairytale.ai"), {Smooth(0.3f), Colour(0.75f), Expose(0.55f)});
    const float tm[4] = {0.4f, 0.5f, 0.6f, 0.7f};
    for (int i = 0; i < 4; ++i) {
        // A colour-matrix start suits these steps except the strongest ones.
        look(QStringLiteral("Tonemapping/TM %1.ai").arg(i + 1, 2, 10, QLatin1Char('0')), {Expose(tm[i]), Contrast(0.6f)},
             12, 0.005f, i == 2 ? 0 : 3);
        look(QStringLiteral("Tonemapping/TM U%1.ai").arg(i + 1, 2, 10, QLatin1Char('0')),
             {Expose(tm[i]), Contrast(0.8f), Colour(0.6f)}, 12, 0.005f, i < 2 ? 3 : 0);
    }
    for (int q = 1; q <= 4; ++q)
        look(QStringLiteral("Sharpen/MD Sharpen Q%1.ai").arg(q), {Sharpen(0.4f * float(q))}, 6 + 2 * q, 0.005f, 2);
    const QStringList four = {QString(), QStringLiteral("_1"), QStringLiteral("_2"), QStringLiteral("_3")};
    for (int strength : {12, 25, 50, 100})
        for (int q = 1; q <= 4; ++q) {
            SModel x;
            const QString noisy = QStringLiteral("noisy_%1").arg(strength, 3, 10, QLatin1Char('0'));
            x.file = QStringLiteral("Denoise/Denoise_%1_q%2.ai").arg(strength, 3, 10, QLatin1Char('0')).arg(q);
            x.sources = Suffixed(noisy, four);
            x.targets = scenes;
            x.hidden = 6 + 2 * q;
            x.patch = 3;
            x.start = 1;
            x.iterations = 12;
            x.maxError = 0.005f;
            // PSNR gain over the noisy picture, against the clean one
            x.minGain = strength == 12 ? 0.5f : strength == 25 ? 2.0f : strength == 50 ? 4.0f : 5.0f;
            x.heldSource = noisy + QStringLiteral("_h");
            x.heldTarget = QStringLiteral("scene_h");
            m.push_back(std::move(x));
        }
    // Fusion weights: the well-exposedness of the frame's grey blurred over
    // a share of the picture, so that the weights change slowly and the
    // fusion keeps each frame's local structure. Soft has the wider bell.
    for (const bool balanced : {true, false}) {
        SModel x;
        x.file = balanced ? QStringLiteral("HDR/FusionBalanced.ai") : QStringLiteral("HDR/FusionSoft.ai");
        for (int k = 0; k < 3; ++k)
            for (int e = 0; e < 5; ++e)
                x.sources << QStringLiteral("bracket_%1_%2").arg(k).arg(e);
        x.patch = 1;
        x.hidden = 8;
        x.blurBit = balanced ? kFusionBlurBalanced : kFusionBlurSoft;
        x.sigma = balanced ? kFusionSigmaBalanced : kFusionSigmaSoft;
        x.maxError = 0.005f;
        x.minGain = 0.01f;
        x.heldSource = QStringLiteral("bracket_h_1");
        m.push_back(std::move(x));
    }
    const QStringList three = {QString(), QStringLiteral("_1"), QStringLiteral("_2")};
    for (const char* kind : {"depth", "sky"}) {
        SModel x;
        const QString k = QLatin1String(kind);
        x.file = k == QLatin1String("sky") ? QStringLiteral("Mask/Sky.ai") : QStringLiteral("Mask/Depthmap.ai");
        x.sources = Suffixed(k + QStringLiteral("_scene"), three);
        x.targets = Suffixed(k + QStringLiteral("_map"), three);
        x.hidden = 16;
        x.position = 1;
        x.maxError = 0.005f;
        x.minGain = 0.95f;
        x.heldSource = k + QStringLiteral("_scene_h");
        x.heldTarget = k + QStringLiteral("_map_h");
        m.push_back(std::move(x));
    }
    return m;
}

// Pictures of one height side by side.
SPicture SideBySide(const std::vector<SPicture>& parts)
{
    SPicture r;
    r.h = parts.front().h;
    for (const SPicture& p : parts)
        r.w += p.w;
    r.px.resize(size_t(r.w) * r.h * 3);
    int left = 0;
    for (const SPicture& p : parts) {
        for (int y = 0; y < r.h; ++y)
            std::memcpy(&r.px[(size_t(y) * r.w + left) * 3], &p.px[size_t(y) * p.w * 3], size_t(p.w) * 6);
        left += p.w;
    }
    return r;
}

// Pictures of one size in rows of cols.
SPicture Grid(const std::vector<SPicture>& parts, int cols)
{
    const int rows = (int(parts.size()) + cols - 1) / cols;
    const int w = parts.front().w, h = parts.front().h;
    SPicture r{w * cols, h * rows, Image(size_t(w) * cols * h * rows * 3, 0)};
    for (size_t i = 0; i < parts.size(); ++i) {
        const int left = int(i) % cols * w, top = int(i) / cols * h;
        for (int y = 0; y < h; ++y)
            std::memcpy(&r.px[(size_t(top + y) * r.w + left) * 3], &parts[i].px[size_t(y) * w * 3], size_t(w) * 6);
    }
    return r;
}

double ConstantClock()
{
    return 0.0;
}

constexpr int kStep = 32;
int g_iterations = 0;  // 0: each model's own count

// ---- Start from a smoothing filter --------------------------------------------------------
//
// A net of sigmoids that has to reproduce a picture to better than its noise
// cannot be found from random weights in a few passes: the output unit is a
// sigmoid, so the layers before it must reach 2 logit(v). The denoise nets
// therefore start as the 3 x 3 smoothing (centre c, edge e, corner k = e / 2
// or e) that suits the training pairs best: hidden layers 1 and 2 carry the
// smoothed value per channel in the near-linear middle of the sigmoid,
// hidden layer 3 holds kStairs steps per channel whose output weights are
// fitted (Gauss-Newton) so that the output unit gives the smoothed value back.
// Training then refines every weight from there.

constexpr int kStairs = 8;
constexpr double kCarry = 0.2;  // gain of the carrying units: sigmoid input within +-0.1

double Sig(double z)
{
    return 1.0 / (1.0 + std::exp(-0.5 * z));
}

struct SSmoothing
{
    double centre = 1.0, edge = 0.0, corner = 0.0;
    bool colour = false;     // instead: out c = mix[c][0..2] . centre RGB + mix[c][3]
    double mix[3][4] = {};
};

double Smoothed(const SPicture& p, const SSmoothing& k, int x, int y, int c)
{
    double s = 0.0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int xx = std::clamp(x + dx, 0, p.w - 1), yy = std::clamp(y + dy, 0, p.h - 1);
            const double w = dx == 0 && dy == 0 ? k.centre : (dx == 0 || dy == 0 ? k.edge : k.corner);
            s += w * double(p.px[(size_t(yy) * p.w + xx) * 3 + c]);
        }
    return s / 65535.0;
}

SSmoothing BestSmoothing(const std::vector<SPicture>& srcs, const std::vector<SPicture>& tgts)
{
    SSmoothing best;
    double bestError = 1e30;
    for (double centre : {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 1.0 / 9.0})
        for (double ratio : {1.0, 0.5}) {
            SSmoothing k;
            k.centre = centre;
            k.edge = (1.0 - centre) / (4.0 + 4.0 * ratio);
            k.corner = ratio * k.edge;
            double e = 0.0;
            for (size_t i = 0; i < srcs.size(); ++i)
                for (int y = 0; y < srcs[i].h; ++y)
                    for (int x = 0; x < srcs[i].w; ++x)
                        for (int c = 0; c < 3; ++c) {
                            const double d =
                                Smoothed(srcs[i], k, x, y, c) - tgts[i].px[(size_t(y) * srcs[i].w + x) * 3 + c] / 65535.0;
                            e += d * d;
                        }
            if (e < bestError) {
                bestError = e;
                best = k;
            }
        }
    return best;
}

SSmoothing BestFilter(const std::vector<SPicture>& srcs, const std::vector<SPicture>& tgts);

// Solves a x = b (n unknowns, a row-major, changed in place); false when singular.
bool Solve(std::vector<double>& a, std::vector<double>& b, int n)
{
    for (int i = 0; i < n; ++i) {
        int p = i;
        for (int r = i + 1; r < n; ++r)
            if (std::fabs(a[size_t(r) * n + i]) > std::fabs(a[size_t(p) * n + i]))
                p = r;
        if (std::fabs(a[size_t(p) * n + i]) < 1e-300)
            return false;
        for (int c = 0; c < n; ++c)
            std::swap(a[size_t(i) * n + c], a[size_t(p) * n + c]);
        std::swap(b[size_t(i)], b[size_t(p)]);
        for (int r = 0; r < n; ++r) {
            if (r == i)
                continue;
            const double f = a[size_t(r) * n + i] / a[size_t(i) * n + i];
            for (int c = i; c < n; ++c)
                a[size_t(r) * n + c] -= f * a[size_t(i) * n + c];
            b[size_t(r)] -= f * b[size_t(i)];
        }
    }
    for (int i = 0; i < n; ++i)
        b[size_t(i)] /= a[size_t(i) * n + i];
    return true;
}

// Centre, edge and corner weights of least error on the pairs (no sum rule:
// sharpening has negative neighbours).
SSmoothing BestFilter(const std::vector<SPicture>& srcs, const std::vector<SPicture>& tgts)
{
    std::vector<double> a(9, 0.0), b(3, 0.0);
    for (size_t i = 0; i < srcs.size(); ++i)
        for (int y = 0; y < srcs[i].h; ++y)
            for (int x = 0; x < srcs[i].w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const SSmoothing unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
                    double f[3];
                    for (int k = 0; k < 3; ++k)
                        f[k] = Smoothed(srcs[i], unit[k], x, y, c);
                    const double t = tgts[i].px[(size_t(y) * srcs[i].w + x) * 3 + c] / 65535.0;
                    for (int k = 0; k < 3; ++k) {
                        b[size_t(k)] += f[k] * t;
                        for (int l = 0; l < 3; ++l)
                            a[size_t(k) * 3 + l] += f[k] * f[l];
                    }
                }
    SSmoothing r;
    if (Solve(a, b, 3)) {
        r.centre = b[0];
        r.edge = b[1];
        r.corner = b[2];
    }
    return r;
}

// The colour matrix with offset of least error on the pairs, pixel by pixel.
SSmoothing BestColour(const std::vector<SPicture>& srcs, const std::vector<SPicture>& tgts)
{
    SSmoothing r;
    r.colour = true;
    for (int c = 0; c < 3; ++c) {
        std::vector<double> a(16, 0.0), b(4, 0.0);
        for (size_t i = 0; i < srcs.size(); ++i)
            for (size_t p = 0; p < srcs[i].px.size() / 3; ++p) {
                const double f[4] = {srcs[i].px[3 * p] / 65535.0, srcs[i].px[3 * p + 1] / 65535.0,
                                     srcs[i].px[3 * p + 2] / 65535.0, 1.0};
                const double t = tgts[i].px[3 * p + size_t(c)] / 65535.0;
                for (int k = 0; k < 4; ++k) {
                    b[size_t(k)] += f[k] * t;
                    for (int l = 0; l < 4; ++l)
                        a[size_t(k) * 4 + l] += f[k] * f[l];
                }
            }
        for (int k = 0; k < 4; ++k)
            a[size_t(k) * 5] += 1e-9;
        if (Solve(a, b, 4))
            for (int k = 0; k < 4; ++k)
                r.mix[c][k] = b[size_t(k)];
        else
            r.mix[c][c] = 1.0;
    }
    return r;
}

// Writes the start weights into the current network (s1 = 27 patch inputs,
// s4 = 3 kStairs, se = 3); the steps fit the filtered values lo..hi, clamped
// to 0..1. False when the layout does not fit.
bool SmoothStart(const SSmoothing& k, double lo, double hi)
{
    const SNetworkDescription& d = g_NNNetwork.d;
    if (d.s1 != 27 || d.s2 < 3 || d.s3 < 3 || d.s4 != 3 * kStairs || d.se != 3)
        return false;
    float* const w[4] = {g_NNNetwork.weights[0], g_NNNetwork.weights[1], g_NNNetwork.weights[2],
                         g_NNNetwork.weights[3]};
    const int in[4] = {d.s1, d.s2, d.s3, d.s4}, out[4] = {d.s2, d.s3, d.s4, d.se};
    for (int l = 0; l < 4; ++l)
        std::fill(w[l], w[l] + size_t(in[l] + 1) * out[l], 0.0f);
    const auto weight = [&](int l, int o, int i) -> float& { return w[l][size_t(o) * in[l] + i]; };
    const auto bias = [&](int l, int o) -> float& { return w[l][size_t(out[l]) * in[l] + o]; };
    // Layer 1: kCarry (smoothed - 0.5); patch inputs row by row, RGB per pixel.
    for (int c = 0; c < 3; ++c) {
        for (int j = 0; j < 3 && k.colour; ++j)
            weight(0, c, 12 + j) = float(kCarry * k.mix[c][j]);  // the centre pixel
        for (int dy = -1; dy <= 1 && !k.colour; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const double v = dx == 0 && dy == 0 ? k.centre : (dx == 0 || dy == 0 ? k.edge : k.corner);
                weight(0, c, ((dy + 1) * 3 + dx + 1) * 3 + c) = float(kCarry * v);
            }
        bias(0, c) = k.colour ? float(kCarry * (k.mix[c][3] - 0.5)) : float(-0.5 * kCarry);
        // Layer 2: the same value again (the sigmoid's slope is 1/8 at 0).
        weight(1, c, c) = 8.0f;
        bias(1, c) = -4.0f;
    }
    // Steps at Chebyshev points, steeper towards 0 and 1 where logit bends.
    double t[kStairs], g[kStairs];
    for (int j = 0; j < kStairs; ++j) {
        const double a = 3.14159265358979 * (j + 0.5) / kStairs;
        t[j] = 0.5 - 0.5 * std::cos(a);
        g[j] = 4.0 / std::max(0.02, 0.5 * (3.14159265358979 / kStairs) * std::sin(a));
    }
    // The carried value as the layers give it, and the step outputs it feeds.
    constexpr int kSamples = 401, kN = kStairs + 1;
    std::vector<double> feats(size_t(kSamples) * kN), target(kSamples);
    for (int s = 0; s < kSamples; ++s) {
        const double m = lo + (hi - lo) * double(s) / (kSamples - 1);
        const double h1 = Sig(kCarry * (m - 0.5)), h2 = Sig(8.0 * h1 - 4.0);
        for (int j = 0; j < kStairs; ++j) {
            const double gain = g[j] * 8.0 / kCarry;
            feats[size_t(s) * kN + j] = Sig(float(gain) * h2 + float(g[j] * (0.5 - t[j]) - gain * 0.5));
        }
        feats[size_t(s) * kN + kStairs] = 1.0;
        target[size_t(s)] = std::clamp(m, 0.0, 1.0);
    }
    // Start: least squares on the clamped logit, then Gauss-Newton on the output.
    std::vector<double> wOut(kN, 0.0);
    for (int pass = 0; pass < 31; ++pass) {
        std::vector<double> a(size_t(kN) * kN, 0.0), b(kN, 0.0);
        for (int s = 0; s < kSamples; ++s) {
            const double* f = &feats[size_t(s) * kN];
            double jac = 1.0, r;
            if (pass == 0) {
                const double m = std::clamp(target[size_t(s)], 0.003, 0.997);
                r = 2.0 * std::log(m / (1.0 - m));
            } else {
                double z = 0.0;
                for (int i = 0; i < kN; ++i)
                    z += wOut[size_t(i)] * f[i];
                const double y = Sig(z);
                jac = 0.5 * y * (1.0 - y);
                r = target[size_t(s)] - y;
            }
            for (int i = 0; i < kN; ++i) {
                b[size_t(i)] += jac * f[i] * r;
                for (int j = 0; j < kN; ++j)
                    a[size_t(i) * kN + j] += jac * jac * f[i] * f[j];
            }
        }
        for (int i = 0; i < kN; ++i)
            a[size_t(i) * kN + i] += pass == 0 ? 1e-6 : 1e-7;
        if (!Solve(a, b, kN))
            return false;
        for (int i = 0; i < kN; ++i)
            wOut[size_t(i)] = pass == 0 ? b[size_t(i)] : wOut[size_t(i)] + b[size_t(i)];
    }
    for (int c = 0; c < 3; ++c) {
        for (int j = 0; j < kStairs; ++j) {
            const double gain = g[j] * 8.0 / kCarry;
            weight(2, c * kStairs + j, c) = float(gain);
            bias(2, c * kStairs + j) = float(g[j] * (0.5 - t[j]) - gain * 0.5);
            weight(3, c, c * kStairs + j) = float(wOut[size_t(j)]);
        }
        bias(3, c) = float(wOut[kStairs]);
    }
    return true;
}

bool Train(const SModel& model, const QString& pairs, const QString& outDir, std::uint32_t seed)
{
    const auto load = [&](const QString& name, SPicture* p) {
        if (ReadPpm(pairs + QLatin1Char('/') + name + QStringLiteral(".ppm"), p))
            return true;
        std::fprintf(stderr, "tarvo-train-models: %s/%s.ppm is missing or not a 16-bit PPM\n", qPrintable(pairs),
                     qPrintable(name));
        return false;
    };
    // One pair: the source and its target, read or made by the steps.
    const auto pair = [&](const QString& source, const QString& target, SPicture* s, SPicture* t) {
        if (!load(source, s))
            return false;
        if (target.isEmpty()) {
            *t = *s;
            if (!Apply(model.steps, *t))
                return false;
            if (t->px == s->px) {
                std::fprintf(stderr, "tarvo-train-models: %s: the operators left the picture unchanged\n",
                             qPrintable(model.file));
                return false;
            }
        } else if (!load(target, t)) {
            return false;
        }
        if (s->w != t->w || s->h != t->h) {
            std::fprintf(stderr, "tarvo-train-models: %s: source and target differ in size\n", qPrintable(model.file));
            return false;
        }
        return true;
    };
    const bool fusion = model.blurBit >= 0;
    std::vector<SPicture> srcs(size_t(model.sources.size())), tgts(srcs.size());
    for (qsizetype i = 0; i < model.sources.size(); ++i)
        if (fusion ? !load(model.sources[i], &srcs[size_t(i)])
                   : !pair(model.sources[i], model.targets.isEmpty() ? QString() : model.targets[i],
                           &srcs[size_t(i)], &tgts[size_t(i)]))
            return false;
    // A bracket per row: the blur of a frame reaches its neighbours less than
    // in one long row. Fusion targets come from the blur of the whole mosaic,
    // the input the network sees while it trains.
    const int cols = fusion ? 5 : int(srcs.size()), rows = int(srcs.size()) / cols;
    const SPicture src = fusion ? Grid(srcs, cols) : SideBySide(srcs);
    SPicture tgt = fusion ? FusionTarget(src, model.blurBit, model.sigma) : SideBySide(tgts);
    SPicture heldSrc, heldTgt;
    if (fusion ? !load(model.heldSource, &heldSrc) : !pair(model.heldSource, model.heldTarget, &heldSrc, &heldTgt))
        return false;
    if (fusion)
        heldTgt = FusionTarget(heldSrc, model.blurBit, model.sigma);
    if (tgt.px.empty() || heldTgt.px.empty())
        return false;
    const int mosaic = cols;

    const int sx = model.patch, sy = model.patch, sc = 3, dx = 1, dy = 1, dc = 3;
    const std::uint64_t features = fusion ? std::uint64_t(1) << model.blurBit : 0;
    const int inputs = sx * sy * sc + (model.position ? 3 : 0) + (fusion ? 1 : 0);
    const int s4 = model.start ? 3 * kStairs : model.hidden / 2 < 3 ? 3 : model.hidden / 2;
    MP_NN_CreateNetwork(sx, sy, dx, dy, kStep, 1, sc, dc, mosaic, rows, model.position, 0, 0, 0, 0, 0, 0, features, 1,
                        inputs, model.hidden, model.hidden, s4, dx * dy * dc, seed);
    if (!MP_NN_HasWeights()) {
        std::fprintf(stderr, "tarvo-train-models: %s: no network\n", qPrintable(model.file));
        return false;
    }
    MP_NN_InitWeights();
    if (fusion) {
        // The target must be a function of the network's own blur input.
        if (!MP_NN_CreateFeatureImages(src.px.data(), src.w, src.h)) {
            std::fprintf(stderr, "tarvo-train-models: %s: no blur input\n", qPrintable(model.file));
            return false;
        }
        const std::vector<float> g = BlurredGrey(src, model.blurBit);
        const unsigned short* f = MP_NN_GetFeatureImage(model.blurBit);
        for (size_t i = 0; i < g.size(); ++i)
            if (std::fabs(float(int(f[3 * i]) + int(f[3 * i + 1]) + int(f[3 * i + 2])) / 3.0f / 65535.0f - g[i]) >
                1e-6f) {
                std::fprintf(stderr, "tarvo-train-models: %s: the target's blur is not the network's\n",
                             qPrintable(model.file));
                return false;
            }
    }
    if (model.start) {
        const bool smoothing = model.start == 1;
        const SSmoothing k = smoothing ? BestSmoothing(srcs, tgts)
                             : model.start == 3 ? BestColour(srcs, tgts)
                                                : BestFilter(srcs, tgts);
        if (!(smoothing ? SmoothStart(k, 0.0, 1.0) : SmoothStart(k, -0.25, 1.25))) {
            std::fprintf(stderr, "tarvo-train-models: %s: no smoothing start for this layout\n", qPrintable(model.file));
            return false;
        }
        // Training keeps only steps that lower this error, in small steps.
        g_NNNetwork.error = MP_NN_EvaluateTrainingError(src.px.data(), tgt.px.data(), src.w, src.h,
                                                        g_NNNetwork.weights[0], g_NNNetwork.weights[1],
                                                        g_NNNetwork.weights[2], g_NNNetwork.weights[3], kStep, 16, 0);
        g_NNNetwork.eta = 0.02f;
        std::printf("%s: starts as the filter %.3f / %.3f / %.3f (error %.6f)\n", qPrintable(model.file),
                    k.centre, k.edge, k.corner, double(g_NNNetwork.error));
    }
    int slot = 0;
    const int iterations = g_iterations > 0 ? g_iterations : model.iterations;
    for (int i = 0; i < iterations; ++i) {
        slot = MP_NN_TrainNetwork(0.95f, 0.05f, 20.0f, src.px.data(), tgt.px.data(), src.w, src.h, -1, 1, slot,
                                  i == 0 ? 1 : 0, 0.0f, 1.0f);
        if (slot < 0)
            return false;
    }
    // The held-out pair is one picture, not a mosaic.
    g_NNNetwork.traingridsizew = g_NNNetwork.traingridsizeh = 1;
    if (fusion && !MP_NN_CreateFeatureImages(heldSrc.px.data(), heldSrc.w, heldSrc.h))
        return false;
    const float held = MP_NN_EvaluateTrainingError(heldSrc.px.data(), heldTgt.px.data(), heldSrc.w, heldSrc.h,
                                                   g_NNNetwork.weights[0], g_NNNetwork.weights[1],
                                                   g_NNNetwork.weights[2], g_NNNetwork.weights[3], kStep, 16, 0);
    g_NNNetwork.traingridsizew = mosaic;
    g_NNNetwork.traingridsizeh = rows;
    const float trained = MP_NN_GetError();
    std::printf("%s: error %.6f (held out %.6f, stated %.3f) after %d iterations\n", qPrintable(model.file),
                double(trained), double(held), double(model.maxError), MP_NN_GetIter());
    if (g_iterations == 0 && !(trained <= model.maxError)) {
        std::fprintf(stderr, "tarvo-train-models: %s: error %.6f above the stated %.3f\n", qPrintable(model.file),
                     double(trained), double(model.maxError));
        return false;
    }

    // Without the training pair: the pictures come back from the pair script.
    SNetworkFileData data = NetworkInstall::currentNetwork(false);
    data.time = 0.0;  // wall time would make the files differ from run to run
    data.imagewidth = data.imageheight = 0;
    const QString path = outDir + QLatin1Char('/') + model.file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!NetworkFile::write(path, data, &error)) {
        std::fprintf(stderr, "tarvo-train-models: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// ---- Measures on the held-out pictures -------------------------------------------------

// The network of a slot on a picture, as the operators run it (flat curve, gain 1).
bool RunSlot(int n, const SPicture& in, SPicture* out)
{
    *out = in;
    const float cx[6] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, cy[6] = {1, 1, 1, 1, 1, 1};
    return MP_NN_ApplyNetworkRGB(in.px.data(), out->px.data(), in.w, in.h, 1.0f, cx, cy, MP_NN_GetAIBufferWeights1(n),
                                 MP_NN_GetAIBufferWeights2(n), MP_NN_GetAIBufferWeights3(n),
                                 MP_NN_GetAIBufferWeights4(n), MP_NN_GetAIBufferSX(n), MP_NN_GetAIBufferSY(n),
                                 MP_NN_GetAIBufferSourceChannel(n), MP_NN_GetAIBufferDY(n), MP_NN_GetAIBufferDY(n),
                                 MP_NN_GetAIBufferDestChannel(n), MP_NN_GetAIBufferS1(n), MP_NN_GetAIBufferS2(n),
                                 MP_NN_GetAIBufferS3(n), MP_NN_GetAIBufferS4(n), MP_NN_GetAIBufferSE(n),
                                 MP_NN_GetAIBufferPosition(n), MP_NN_GetAIBufferFourier(n),
                                 MP_NN_GetAIBufferGridsize(n), MP_NN_GetAIBufferAverages(n),
                                 MP_NN_GetAIBufferExtended(n), MP_NN_GetAIBufferConvolutionBlur(n),
                                 MP_NN_GetAIBufferConvolutionBlurChannel(n), -1, 0.0f, 0.0f) == 0;
}

// Root mean square difference in fractions of full scale.
double Rms(const SPicture& a, const SPicture& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        const double d = (double(a.px[i]) - double(b.px[i])) / 65535.0;
        sum += d * d;
    }
    return std::sqrt(sum / double(std::max<size_t>(1, a.px.size())));
}

double Psnr(const SPicture& a, const SPicture& b)
{
    return -20.0 * std::log10(std::max(1e-9, Rms(a, b)));
}

// Mean of the three channels per pixel, 0..1.
std::vector<double> Grey(const SPicture& p)
{
    std::vector<double> g(size_t(p.w) * p.h);
    for (size_t i = 0; i < g.size(); ++i)
        g[i] = (double(p.px[3 * i]) + p.px[3 * i + 1] + p.px[3 * i + 2]) / (3.0 * 65535.0);
    return g;
}

std::vector<double> Ranks(const std::vector<double>& v)
{
    std::vector<size_t> order(v.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]])
            ++j;
        for (size_t k = i; k <= j; ++k)
            r[order[k]] = 0.5 * double(i + j);  // ties share their mean rank
        i = j + 1;
    }
    return r;
}

double Spearman(const std::vector<double>& a, const std::vector<double>& b)
{
    const std::vector<double> ra = Ranks(a), rb = Ranks(b);
    const double n = double(ra.size()), mean = (n - 1.0) / 2.0;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < ra.size(); ++i) {
        sab += (ra[i] - mean) * (rb[i] - mean);
        saa += (ra[i] - mean) * (ra[i] - mean);
        sbb += (rb[i] - mean) * (rb[i] - mean);
    }
    return sab / std::sqrt(std::max(1e-12, saa * sbb));
}

constexpr double kNearer = 0.7;

// One line per model: its measure on the held-out picture against the stated
// bound. False when a model is missing or misses its bound.
bool Measure(const SModel& model, const QString& pairs, const QString& modelDir)
{
    const auto load = [&](const QString& name, SPicture* p) {
        return ReadPpm(pairs + QLatin1Char('/') + name + QStringLiteral(".ppm"), p);
    };
    constexpr int slot = 255;
    QString error;
    if (!NetworkInstall::loadIntoSlot(modelDir + QLatin1Char('/') + model.file, slot, &error)) {
        std::printf("%-36s missing: %s\n", qPrintable(model.file), qPrintable(error));
        return false;
    }
    SPicture src, truth, out;
    if (!load(model.heldSource, &src) ||
        !(model.blurBit >= 0 ? (truth = FusionTarget(src, model.blurBit, model.sigma), !truth.px.empty())
          : model.heldTarget.isEmpty() ? (truth = src, Apply(model.steps, truth))
                                       : load(model.heldTarget, &truth)) ||
        !RunSlot(slot, src, &out)) {
        std::printf("%-36s held-out pictures missing or the network failed\n", qPrintable(model.file));
        MP_NN_FreeAIBuffer(slot);
        return false;
    }
    MP_NN_FreeAIBuffer(slot);
    bool ok = true;
    if (model.file.startsWith(QLatin1String("Denoise/"))) {
        const double before = Psnr(src, truth), after = Psnr(out, truth);
        ok = after - before >= model.minGain;
        std::printf("%-36s PSNR %.2f dB (noisy %.2f dB, gain %+.2f dB; stated gain >= %+.1f dB)\n",
                    qPrintable(model.file), after, before, after - before, model.minGain);
    } else if (model.file == QLatin1String("Mask/Sky.ai")) {
        const std::vector<double> m = Grey(out), t = Grey(truth);
        double both = 0, any = 0;
        for (size_t i = 0; i < m.size(); ++i) {
            both += (m[i] > 0.5 && t[i] > 0.5) ? 1 : 0;
            any += (m[i] > 0.5 || t[i] > 0.5) ? 1 : 0;
        }
        const double iou = both / std::max(1.0, any);
        ok = iou >= model.minGain;
        std::printf("%-36s sky IoU %.3f (stated >= %.2f)\n", qPrintable(model.file), iou, model.minGain);
    } else if (model.file == QLatin1String("Mask/Depthmap.ai")) {
        const double rho = Spearman(Grey(out), Grey(truth));
        ok = rho >= model.minGain;
        std::printf("%-36s depth rank correlation %.3f (stated >= %.2f)\n", qPrintable(model.file), rho,
                    model.minGain);
    } else if (model.file.startsWith(QLatin1String("HDR/"))) {
        // The weight map, then the held-out bracket fused with the network's
        // weights against "Durchschnitt", both with every weight at 1.
        const double e = Rms(out, truth);
        const bool balanced = model.file.contains(QLatin1String("Balanced"));
        double ai = -1.0, average = -1.0;
        std::vector<FusionMeasure::SFrame> bracket(5);
        bool read = true;
        for (int i = 0; i < 5; ++i) {
            SPicture p;
            read = read && load(QStringLiteral("bracket_h_%1").arg(i), &p);
            bracket[size_t(i)] = {p.w, p.h, std::move(p.px)};
        }
        const int fusionSlot = balanced ? MP_AI_SLOT_HDR_BALANCED : MP_AI_SLOT_HDR_SOFT;
        if (read && NetworkInstall::loadIntoSlot(modelDir + QLatin1Char('/') + model.file, fusionSlot, &error)) {
            ai = FusionMeasure::MefSsim(
                FusionMeasure::Fuse(bracket, balanced ? "MP_calcPixelAIHDR01" : "MP_calcPixelAIHDR02"), bracket);
            MP_NN_FreeAIBuffer(fusionSlot);
            average = FusionMeasure::MefSsim(FusionMeasure::Fuse(bracket, "MP_calcPixelHDRaverage"), bracket);
        }
        ok = e <= model.minGain && ai >= 0.0 && ai >= average;
        std::printf("%-36s weight map error %.4f (stated <= %.3f); bracket MEF-SSIM %.4f "
                    "(Durchschnitt with weights 1: %.4f, stated >= that)\n",
                    qPrintable(model.file), e, model.minGain, ai, average);
    } else {
        // A look: how much nearer the network brings the picture to the chain it learned.
        // Each look ends nearer to its chain than the input is; those with a
        // linear start well nearer.
        const double before = Rms(src, truth), after = Rms(out, truth);
        ok = after <= model.minGain && (model.start == 0 ? after < before : after <= kNearer * before);
        std::printf("%-36s distance to the operator chain %.4f (input %.4f, stated <= %.3f%s)\n",
                    qPrintable(model.file), after, before, model.minGain,
                    model.start == 0 ? " and < input" : " and <= 0.7 x input");
    }
    return ok;
}

int Usage()
{
    std::fprintf(stderr, "usage: tarvo-train-models --pairs DIR [--seed N] [--iterations N] [--only FILE,...] [--list] "
                         "[--measure] OUTDIR\n");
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
    bool list = false, measure = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--pairs") && i + 1 < args.size())
            pairs = args[++i];
        else if (a == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toUInt();
        else if (a == QLatin1String("--iterations") && i + 1 < args.size())
            g_iterations = std::max(1, std::min(10000, args[++i].toInt()));
        else if (a == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a == QLatin1String("--list"))
            list = true;
        else if (a == QLatin1String("--measure"))
            measure = true;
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
    if (measure) {
        int failed = 0;
        for (const SModel& m : models)
            if (only.isEmpty() || only.contains(m.file))
                failed += Measure(m, pairs, outDir) ? 0 : 1;
        std::printf("%d of %d models miss their stated measure\n", failed, int(models.size()));
        MP_UI_Release();
        return failed == 0 ? 0 : 1;
    }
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
