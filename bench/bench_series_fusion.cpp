// A series from files to a file, through the program's own path: LoadImages
// (loader threads, conversion, master, the first full-size fusion run
// CalcHDR), the result written as an uncompressed 16-bit TIFF and scored by
// the bench data's metrics.py, beside enfuse on the same files in the same run.
//
// Focus set (focus/frame_*.tif against truth.tif): PSNR and SSIM, the mean
// level offset against the truth (per cent of full scale) and the fine-detail
// energy (sum of squared Laplacians) as a share of the truth's. Bracket set
// (bracket/ev_*.tif): MEF-SSIM against the exposures. For each set:
//  1. every fusion operator of the fusion dock's catalogue at its catalogue
//     defaults (the sliders a dock starts with; hidden sliders are 0);
//  2. bracket: "Durchschnitt" with each of the nine weight presets;
//  3. the steps around the fusion switched one at a time: the fusion's
//     output curve ("Kompression" at 0.5), the result sharpening of focus
//     stacking, the alternative sharpening "FusionSharp", the weighted black
//     and white point, the result denoise (hidden row 2), alignment with and
//     without its automatic crop (a cropped result is scored against the
//     part of the truth it matches). The
//     curve and the sharpening are switched off by fusing again from the
//     series' own normalised and smoothed weight maps (the series has no
//     switch for them).
// enfuse: focus with --exposure-weight=0 --saturation-weight=0
// --contrast-weight=1 --hard-mask; bracket with its defaults.
//
// Goals: the best focus operator at or above enfuse's PSNR; "Durchschnitt"
// with its best weight preset at or above enfuse's MEF-SSIM; like with like
// (default operator), the fusion alone (alignment off) at most a quarter of
// enfuse's time and alignment plus fusion at most a quarter of
// align_image_stack -a plus enfuse on its output. Files to file with the
// alignment against enfuse alone is shown beside, without a goal.
// Exit code 1 when data, enfuse or align_image_stack is missing or a goal
// misses.
//
// Data: --data DIR (or TARVO_BENCH_DATA), a folder holding focus/ and
// bracket/. With --photo FILE and/or --seed N (and --preset 1mp|12mp, 1mp by
// default) the data is made by make_data.py into
// /tmp/bench-data/<preset>-<photo>-<seed> unless it is there already.
// TARVO_BENCH_THREADS=n engine threads (default: all), TARVO_BENCH_REPEAT
// timing runs (default 2), TARVO_BENCH_KEEP=1 keeps the result files,
// TARVO_BENCH_SPEED_ONLY=1 stops each set after its speed lines. The
// catalogue is read from the source folder named in the build folder's
// CMakeCache.txt (or TARVO_SOURCE_DIR).
#include "bench_images.h"
#include "bench_tools.h"

#include "engine/fusion/mp_stack_merge.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"
#include "model/image_loader.h"
#include "model/raw_development_settings.h"
#include "pipeline/opencl_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char* const kPython = "/usr/bin/python3";
const char* const kDataTools = "/work/shared/bench-data";

// One operator of the fusion dock's catalogue.
struct SOperator
{
    QString name;
    QString kernel;
    float rows[5] = {};
};

// One way of running the series.
struct SOptions
{
    int weightPreset = -1;       // -1: no exposure dock (no preset applied)
    bool weighedBW = false;      // "gewogener Schwarz-Weißpunkt"
    bool fusionSharp = false;    // "FusionSharp"
    int align = 0;               // 0 none, 1 aligned, 2 aligned with automatic crop
};

struct SScore
{
    double psnr = std::nan(""), ssim = std::nan(""), offset = std::nan(""), detail = std::nan(""), mef = std::nan("");
};

struct SSet
{
    const char* name;
    QStringList frames;
    QString truth;        // focus: truth.tif; bracket: empty
    QStringList enfuseArgs;
    bool focus;
};

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

int Repeats()
{
    const int r = qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT");
    return r > 0 ? r : 2;
}

QJsonObject Metrics(const QStringList& args)
{
    QString out;
    if (RunProgram(kPython, QStringList{QString(kDataTools) + "/metrics.py"} + args, 1, &out) < 0.0)
        return {};
    const QStringList lines = out.trimmed().split('\n');
    return QJsonDocument::fromJson(lines.isEmpty() ? QByteArray() : lines.back().toUtf8()).object();
}

// The fusion dock's operators with the values its sliders start with: the
// row of a parameter is its place in the entry; hidden sliders stay 0.
std::vector<SOperator> Catalogue()
{
    std::vector<SOperator> out;
    QFile f(SourceDir() + "/gui/docks/operators/HDROperators.xml");
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return out;
    for (QDomElement op = doc.documentElement().firstChildElement("operator"); !op.isNull();
         op = op.nextSiblingElement("operator")) {
        if (op.attribute("visible", "1") != "1")
            continue;
        SOperator o;
        o.name = op.attribute("name");
        o.kernel = op.attribute("kernel");
        int row = 0;
        for (QDomElement p = op.firstChildElement("parameter"); !p.isNull() && row < 11;
             p = p.nextSiblingElement("parameter"), ++row)
            if (row < 5 && p.attribute("visible", "1") == "1" && p.attribute("type") == "slider")
                o.rows[row] = p.attribute("default").toFloat();
        out.push_back(o);
    }
    return out;
}

std::unique_ptr<CExposureSeries> Load(const QStringList& frames, const SOperator& op, const SOptions& opt)
{
    FusionServices::Reset();
    FusionServices::SetWeightPreset(opt.weightPreset);
    FusionServices::SetWeighedBlackWhite(opt.weighedBW);
    FusionServices::SetFusionSharp(opt.fusionSharp);
    auto series = std::make_unique<CExposureSeries>();
    series->m_strFusionOperator = op.kernel;
    for (int r = 0; r < 5; ++r)
        series->m_fParams[r][0] = op.rows[r];
    VecSExp list;
    for (const QString& f : frames)
        list.append(SExp{f});
    series->LoadImages(list);
    MP_UI_SetDebugOutput(0);
    if (int(series->m_vExposures.size()) != int(frames.size()) || !series->m_pImage)
        return nullptr;
    return series;
}

// Runs the fusion again with the current settings; its time in ms.
double Fuse(CExposureSeries& s, const SOperator& op, const SOptions& opt)
{
    FusionServices::SetWeightPreset(opt.weightPreset);
    FusionServices::SetWeighedBlackWhite(opt.weighedBW);
    FusionServices::SetFusionSharp(opt.fusionSharp);
    s.m_strFusionOperator = op.kernel;
    for (int r = 0; r < 5; ++r)
        s.m_fParams[r][0] = op.rows[r];
    QElapsedTimer t;
    t.start();
    s.CalcHDR(true, true);
    const double ms = Ms(t);
    MP_UI_SetDebugOutput(0);
    return ms;
}

benchimages::Image Result(const CExposureSeries& s)
{
    return benchimages::Image(s.m_pImage, s.m_pImage + size_t(s.m_iWidth) * s.m_iHeight * 3);
}

// The fusion again from the series' normalised, smoothed weight maps: with
// the output curve (the series' fusion stripes) or as the plain weighted mean
// of the same integer weights.
benchimages::Image Refuse(CExposureSeries& s, bool curve)
{
    const int w = s.m_iWidth, h = s.m_iHeight;
    benchimages::Image out(size_t(w) * h * 3, 0);
    auto st = std::make_unique<SExposureStack>();
    MP_InitExposureStack(st.get());
    st->iWidth = w;
    st->iHeight = h;
    st->fSigmoid = FusionServices::Compression();
    int n = 0;
    for (CExposure* e : s.m_vExposures)
        if (e->m_bActive && n < MP_STACK_SLOTS) {
            st->apImages[n] = e->m_pImage;
            st->apWeightMaps[n] = e->m_pWeight;
            st->apManualWeightMaps[n] = e->m_pManualWeight;
            ++n;
        }
    st->pResult = out.data();
    if (curve) {
        MP_FuseStackRows(st.get(), 0, h);
        return out;
    }
    const short* table = MP_GetContrastCurveTable();
    std::vector<double> wi(static_cast<size_t>(n));
    for (size_t px = 0; px < size_t(w) * h; ++px) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            // the stripes' corrected weight: map + 2 x painted-weight table
            const int v = int(st->apWeightMaps[i][px]) + 2 * int(table[int(st->apManualWeightMaps[i][px]) + 32768]);
            wi[size_t(i)] = double(std::max(v, 32));
            sum += wi[size_t(i)];
        }
        for (int c = 0; c < 3; ++c) {
            double a = 0.0;
            for (int i = 0; i < n; ++i)
                a += wi[size_t(i)] * double(st->apImages[i][px * 3 + c]);
            out[px * 3 + c] = static_cast<unsigned short>(std::clamp(std::lround(a / sum), 0L, 65535L));
        }
    }
    return out;
}

// The focus-stack sharpening as the series runs it after the fusion.
void Sharpen(benchimages::Image& img, int w, int h)
{
    if (w < 1 || h < 1 || img.size() != size_t(w) * h * 3)
        return;
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.previewscalingfactor = 1.0f;
    p.loopstep = MP_GetLoopstep();
    p.kernel_exponent = MP_GetKernelExponent();
    MP_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.p[0][0] = 0.25f;
    for (int i = 0; i < 6; ++i) {
        p.p[1][2 * i] = 0.2f * float(i);
        p.p[1][2 * i + 1] = 1.0f;
    }
    p.p[2][1] = 100.0f;
    if (OpenCLManager* cl = OpenCLManager::getInstance())
        cl->executeKernel("MP_calcPixelSharpen", w, h, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 0.0f, true, true);
}

// Mean of (result - truth) in per cent of full scale and the result's
// fine-detail energy (squared 4-neighbour Laplacian) over the truth's.
void LevelAndDetail(const benchimages::Image& r, const benchimages::Image& t, int w, int h, SScore& sc)
{
    double diff = 0.0, er = 0.0, et = 0.0;
    for (size_t i = 0; i < r.size(); ++i)
        diff += double(r[i]) - double(t[i]);
    auto lap = [w](const benchimages::Image& im, int x, int y, int c) {
        auto at = [&](int xx, int yy) { return double(im[(size_t(yy) * w + xx) * 3 + c]); };
        return 4.0 * at(x, y) - at(x - 1, y) - at(x + 1, y) - at(x, y - 1) - at(x, y + 1);
    };
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const double a = lap(r, x, y, c), b = lap(t, x, y, c);
                er += a * a;
                et += b * b;
            }
    sc.offset = diff / double(r.size()) / 655.35;
    sc.detail = et > 0.0 ? er / et : std::nan("");
}

class CScorer
{
public:
    CScorer(const SSet& set, const QString& dir) : m_Set(set), m_Dir(dir)
    {
        if (set.focus) {
            int w = 0, h = 0;
            if (benchimages::LoadRGB48(set.truth, m_Truth, w, h)) {
                m_iW = w;
                m_iH = h;
            }
        }
    }

    SScore Score(const benchimages::Image& img, int w, int h)
    {
        const QString file = m_Dir + QStringLiteral("/%1_%2.tif").arg(m_Set.name).arg(m_iCount++);
        SScore sc;
        if (!benchimages::SaveRGB48(file, img, w, h))
            return sc;
        return ScoreFile(file, &img, w, h);
    }

    SScore ScoreFile(const QString& file, const benchimages::Image* img = nullptr, int w = 0, int h = 0)
    {
        SScore sc;
        benchimages::Image loaded;
        if (!img) {
            if (!benchimages::LoadRGB48(file, loaded, w, h))
                return sc;
            img = &loaded;
        }
        if (m_Set.focus) {
            QString truthFile = m_Set.truth;
            benchimages::Image part;
            const benchimages::Image* truth = &m_Truth;
            if (w != m_iW || h != m_iH) {
                // cropped (alignment): against the part of the truth it matches best
                if (w > m_iW || h > m_iH)
                    return sc;
                part = MatchingPart(*img, w, h);
                truthFile = m_Dir + QStringLiteral("/truth_part_%1.tif").arg(m_iCount++);
                if (!benchimages::SaveRGB48(truthFile, part, w, h))
                    return sc;
                truth = &part;
            }
            const QJsonObject o = Metrics({"fidelity", file, truthFile});
            sc.psnr = o.value("psnr_db").toDouble(std::nan(""));
            sc.ssim = o.value("ssim_rgb").toDouble(std::nan(""));
            LevelAndDetail(*img, *truth, w, h, sc);
        } else {
            const QJsonObject o = Metrics(QStringList{"mef", file} + m_Set.frames);
            sc.mef = o.value("mef_ssim").toDouble(std::nan(""));
        }
        return sc;
    }

    // The w x h part of the truth closest to img (mean absolute difference on
    // a grid of samples over every placement).
    benchimages::Image MatchingPart(const benchimages::Image& img, int w, int h) const
    {
        int bx = 0, by = 0;
        double best = 1e300;
        for (int dy = 0; dy <= m_iH - h; ++dy)
            for (int dx = 0; dx <= m_iW - w; ++dx) {
                double d = 0.0;
                for (int y = 0; y < h; y += 7)
                    for (int x = 0; x < w; x += 7) {
                        const size_t a = (size_t(y) * w + x) * 3 + 1;
                        const size_t b = (size_t(y + dy) * m_iW + x + dx) * 3 + 1;
                        d += std::abs(double(img[a]) - double(m_Truth[b]));
                    }
                if (d < best) {
                    best = d;
                    bx = dx;
                    by = dy;
                }
            }
        benchimages::Image out(size_t(w) * h * 3);
        for (int y = 0; y < h; ++y)
            std::memcpy(&out[size_t(y) * w * 3], &m_Truth[(size_t(y + by) * m_iW + bx) * 3], size_t(w) * 6);
        std::printf("  (cropped result %d x %d matches the truth at %d, %d)\n", w, h, bx, by);
        return out;
    }

    void Header() const
    {
        if (m_Set.focus)
            std::printf("  %-44s %9s %9s %8s %9s %9s\n", "", "PSNR dB", "SSIM", "level %", "detail", "fuse ms");
        else
            std::printf("  %-44s %9s %9s\n", "", "MEF-SSIM", "fuse ms");
    }

    void Row(const QString& label, const SScore& sc, double ms) const
    {
        char t[32] = "-";
        if (ms >= 0.0)
            std::snprintf(t, sizeof(t), "%.1f", ms);
        if (m_Set.focus)
            std::printf("  %-44s %9.3f %9.5f %+8.3f %9.3f %9s\n", qPrintable(label.left(44)), sc.psnr, sc.ssim,
                        sc.offset, sc.detail, t);
        else
            std::printf("  %-44s %9.5f %9s\n", qPrintable(label.left(44)), sc.mef, t);
        std::fflush(stdout);
    }

private:
    const SSet& m_Set;
    QString m_Dir;
    benchimages::Image m_Truth;
    int m_iW = 0, m_iH = 0, m_iCount = 0;
};

// Files to file with the default operator: fastest of the repeats (ms).
double FilesToFile(const SSet& set, const SOperator& op, const QString& out)
{
    double best = 1e30;
    for (int rep = 0; rep < Repeats(); ++rep) {
        QElapsedTimer t;
        t.start();
        auto s = Load(set.frames, op, SOptions{});
        if (!s)
            return -1.0;
        if (!benchimages::SaveRGB48(out, s->m_pImage, s->m_iWidth, s->m_iHeight))
            return -1.0;
        best = std::min(best, Ms(t));
    }
    return best;
}

// Returns false when a goal misses or a run fails.
bool RunSet(const SSet& set, const std::vector<SOperator>& ops, const SOperator& def, const QString& outDir)
{
    int w = 0, h = 0;
    {
        benchimages::Image first;
        if (!benchimages::LoadRGB48(set.frames[0], first, w, h))
            return false;
    }
    std::printf("\n%s: %d frames of %d x %d, %d threads\n", set.name, int(set.frames.size()), w, h,
                MP_GetThreadCount());
    CScorer scorer(set, outDir);

    const QString enfuse = QStandardPaths::findExecutable("enfuse");
    const QString peerFile = outDir + "/enfuse_" + set.name + ".tif";
    const double peerMs = BestProgramMs(enfuse, set.enfuseArgs + QStringList{"--depth=16", "-o", peerFile} + set.frames,
                                        QThread::idealThreadCount(), Repeats());
    const double oursMs = FilesToFile(set, def, outDir + "/files_to_file_" + set.name + ".tif");
    if (peerMs < 0.0 || oursMs < 0.0) {
        std::printf("  %s failed\n", oursMs < 0.0 ? "the series run" : "enfuse");
        return false;
    }
    const SScore peer = scorer.ScoreFile(peerFile);

    // Like with like: enfuse does not align, so the fusion alone (alignment
    // off) is held against it, and alignment plus fusion against
    // align_image_stack -a plus enfuse on its aligned frames.
    const SRawDevelopmentSettings defaults = RawDevelopmentSettings::Current();
    SRawDevelopmentSettings unaligned = defaults;
    unaligned.bAlignment = false;
    RawDevelopmentSettings::Publish(unaligned);
    const double fusionMs = FilesToFile(set, def, outDir + "/fusion_alone_" + set.name + ".tif");
    RawDevelopmentSettings::Publish(defaults);
    double alignPeerMs = -1.0;
    const QString ais = QStandardPaths::findExecutable("align_image_stack");
    if (!ais.isEmpty()) {
        const QString prefix = outDir + "/ais_" + set.name + "_";
        const double aisMs = BestProgramMs(ais, QStringList{"-a", prefix} + set.frames, QThread::idealThreadCount(),
                                           Repeats());
        QStringList aligned;
        for (int i = 0; i < int(set.frames.size()); ++i)
            aligned << prefix + QStringLiteral("%1.tif").arg(i, 4, 10, QLatin1Char('0'));
        const double enfuseAlignedMs =
            aisMs < 0.0 ? -1.0
                        : BestProgramMs(enfuse,
                                        set.enfuseArgs + QStringList{"--depth=16", "-o", outDir + "/ais_enfuse.tif"} +
                                            aligned,
                                        QThread::idealThreadCount(), Repeats());
        alignPeerMs = enfuseAlignedMs < 0.0 ? -1.0 : aisMs + enfuseAlignedMs;
    }

    if (qEnvironmentVariableIntValue("TARVO_BENCH_SPEED_ONLY") != 0) {
        std::printf("  speed: files to file %.1f ms, fusion alone %.1f ms, enfuse %.1f ms (%.3f and %.3f); "
                    "align_image_stack + enfuse %.1f ms (%.3f)\n",
                    oursMs, fusionMs, peerMs, oursMs / peerMs, fusionMs / peerMs, alignPeerMs, oursMs / alignPeerMs);
        return true;
    }

    // 1. every operator of the catalogue at its defaults
    std::printf(" operators at their catalogue defaults (rows 0..4):\n");
    scorer.Header();
    auto series = Load(set.frames, def, SOptions{});
    if (!series)
        return false;
    double bestFocus = -1.0, bestMef = -1.0, plainPsnr = std::nan("");
    QString bestFocusKernel;
    for (const SOperator& op : ops) {
        const double ms = Fuse(*series, op, SOptions{});
        const SScore sc = scorer.Score(Result(*series), series->m_iWidth, series->m_iHeight);
        scorer.Row(QStringLiteral("%1 (%2 %3 %4 %5 %6)")
                       .arg(op.name)
                       .arg(op.rows[0])
                       .arg(op.rows[1])
                       .arg(op.rows[2])
                       .arg(op.rows[3])
                       .arg(op.rows[4]),
                   sc, ms);
        if (set.focus && op.kernel.startsWith("MP_calcPixelHDRfocusstack") && sc.psnr > bestFocus) {
            bestFocus = sc.psnr;
            bestFocusKernel = op.kernel;
        }
    }
    scorer.Row("enfuse", peer, -1.0);

    // 2. "Durchschnitt" with the nine weight presets
    const SOperator* average = nullptr;
    for (const SOperator& op : ops)
        if (op.kernel == "MP_calcPixelHDRaverage")
            average = &op;
    if (!set.focus && average) {
        static const char* const presets[9] = {"custom", "equal", "Luminance", "Congruence", "LuminanceCongruence",
                                               "Master dominant", "Dunkel dominant", "Midtone dominant",
                                               "Hell dominant"};
        std::printf(" \"%s\" with the weight presets of the exposure dock:\n", qPrintable(average->name));
        scorer.Header();
        for (int i = 0; i < 9; ++i) {
            SOptions opt;
            opt.weightPreset = i;
            const double ms = Fuse(*series, *average, opt);
            const SScore sc = scorer.Score(Result(*series), series->m_iWidth, series->m_iHeight);
            scorer.Row(QStringLiteral("preset %1 %2").arg(i).arg(presets[i]), sc, ms);
            bestMef = std::max(bestMef, sc.mef);
        }
        scorer.Row("enfuse", peer, -1.0);
    }

    // 3. the steps around the fusion, one at a time
    SOperator stepOp = def;
    for (const SOperator& op : ops)
        if (op.kernel == bestFocusKernel)
            stepOp = op;
    std::printf(" steps around the fusion (%s):\n", qPrintable(stepOp.name));
    // the series' own size: its alignment may have cropped the frames
    const int sw = series->m_iWidth, sh = series->m_iHeight;
    scorer.Header();
    // preset "equal" gives every exposure the weight a fresh series has
    SOptions base;
    base.weightPreset = set.focus ? -1 : 1;
    const double ms = Fuse(*series, stepOp, base);
    const benchimages::Image asRun = Result(*series);
    scorer.Row("as run (curve, defaults)", scorer.Score(asRun, sw, sh), ms);
    benchimages::Image curved = Refuse(*series, true);
    benchimages::Image plain = Refuse(*series, false);
    if (set.focus) {
        scorer.Row("no result sharpening", scorer.Score(curved, sw, sh), -1.0);
        benchimages::Image sharpPlain = plain;
        Sharpen(sharpPlain, sw, sh);
        scorer.Row("no output curve", scorer.Score(sharpPlain, sw, sh), -1.0);
        const SScore sc = scorer.Score(plain, sw, sh);
        plainPsnr = sc.psnr;
        scorer.Row("no output curve, no sharpening", sc, -1.0);
    } else {
        int worst = 0;
        for (size_t i = 0; i < asRun.size(); ++i)
            worst = std::max(worst, std::abs(int(asRun[i]) - int(curved[i])));
        std::printf("  (fusing again from the weight maps differs from the run by at most %d)\n", worst);
        scorer.Row("no output curve", scorer.Score(plain, sw, sh), -1.0);
    }
    {
        SOptions opt = base;
        opt.weighedBW = true;
        const double t = Fuse(*series, stepOp, opt);
        scorer.Row("weighted black/white point on (default off)", scorer.Score(Result(*series), sw, sh), t);
    }
    {
        // the hidden "Entrauschung" row at 0.5 runs the result denoise
        SOperator denoised = stepOp;
        denoised.rows[2] = 0.5f;
        const double t = Fuse(*series, denoised, base);
        scorer.Row("result denoise on (row 2 = 0.5; default 0)", scorer.Score(Result(*series), sw, sh), t);
    }
    if (set.focus) {
        SOptions opt = base;
        opt.fusionSharp = true;
        const double t = Fuse(*series, stepOp, opt);
        scorer.Row("\"FusionSharp\" on (default off)", scorer.Score(Result(*series), sw, sh), t);
    }
    series.reset();
    for (int a = 1; a <= 2; ++a) {
        auto s = Load(set.frames, stepOp, SOptions{});
        if (!s)
            return false;
        QElapsedTimer t;
        t.start();
        s->Align(2, true, true, true, false, false, AlignSliderValue(0.5f), AlignSliderValue(49.0f / 99.0f), a == 2, 6,
                 false, nullptr, true);
        s->CalcHDR(true, true);
        const double alignMs = Ms(t);
        MP_UI_SetDebugOutput(0);
        const QString label = QStringLiteral("aligned%1, %2 x %3")
                                  .arg(a == 2 ? " + crop" : "")
                                  .arg(s->m_iWidth)
                                  .arg(s->m_iHeight);
        scorer.Row(label, scorer.Score(Result(*s), s->m_iWidth, s->m_iHeight), alignMs);
    }
    std::printf("  (RAW development preparation: none on this path; it needs the RAW development window)\n");

    // goals
    // Files to file aligns the frames, enfuse does not: shown beside, the goal
    // holds for the two like-with-like lines.
    bool ok = true;
    std::printf("  %s files to file (alignment on) %.1f ms, %.3f x enfuse %.1f ms (no goal: enfuse does not align)\n",
                set.name, oursMs, oursMs / peerMs, peerMs);
    const bool fusionFast = fusionMs > 0.0 && fusionMs <= 0.25 * peerMs;
    std::printf("goal %s speed, like with like: fusion alone (no alignment) %.1f ms %s 0.25 x enfuse %.1f ms "
                "(%.3f): %s\n",
                set.name, fusionMs, fusionFast ? "<=" : ">", peerMs, fusionMs / peerMs,
                fusionFast ? "REACHED" : "MISSED");
    ok = ok && fusionFast;
    if (alignPeerMs > 0.0) {
        const bool alignFast = oursMs <= 0.25 * alignPeerMs;
        std::printf("goal %s speed, like with like: alignment and fusion %.1f ms %s 0.25 x align_image_stack + "
                    "enfuse %.1f ms (%.3f): %s\n",
                    set.name, oursMs, alignFast ? "<=" : ">", alignPeerMs, oursMs / alignPeerMs,
                    alignFast ? "REACHED" : "MISSED");
        ok = ok && alignFast;
    } else {
        std::printf("goal %s speed, like with like: align_image_stack missing or failed (hugin-tools): MISSED\n",
                    set.name);
        ok = false;
    }
    if (set.focus) {
        const bool reached = bestFocus >= peer.psnr;
        std::printf("goal %s quality: best focus operator %s %.3f dB %s enfuse %.3f dB: %s\n", set.name,
                    qPrintable(bestFocusKernel), bestFocus, reached ? ">=" : "<", peer.psnr,
                    reached ? "REACHED" : "MISSED");
        ok = ok && reached;
        std::printf("  (the same weights without the output curve and the result sharpening: %.3f dB)\n", plainPsnr);
    } else {
        const bool reached = bestMef >= peer.mef;
        std::printf("goal %s quality: \"Durchschnitt\", best weight preset, MEF-SSIM %.5f %s enfuse %.5f: %s\n",
                    set.name, bestMef, reached ? ">=" : "<", peer.mef, reached ? "REACHED" : "MISSED");
        ok = ok && reached;
    }
    std::fflush(stdout);
    return ok;
}

QString Arg(const QStringList& args, const QString& name)
{
    const int i = int(args.indexOf(name));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// The data folder: --data, TARVO_BENCH_DATA, or made from --photo/--seed.
QString DataFolder(const QStringList& args)
{
    QString root = Arg(args, "--data");
    if (root.isEmpty())
        root = qEnvironmentVariable("TARVO_BENCH_DATA");
    const QString photo = Arg(args, "--photo"), seed = Arg(args, "--seed");
    const QString preset = Arg(args, "--preset").isEmpty() ? QStringLiteral("1mp") : Arg(args, "--preset");
    if (root.isEmpty() && photo.isEmpty() && seed.isEmpty())
        return QStringLiteral("/tmp/bench-data/1mp");
    if (root.isEmpty())
        root = QStringLiteral("/tmp/bench-data/%1-%2-%3")
                   .arg(preset, photo.isEmpty() ? QStringLiteral("default") : QFileInfo(photo).completeBaseName(),
                        seed.isEmpty() ? QStringLiteral("default") : seed);
    if ((!photo.isEmpty() || !seed.isEmpty()) && !QFileInfo::exists(root + "/focus/truth.tif")) {
        QStringList make{QString(kDataTools) + "/make_data.py", "--preset", preset, "--only", "focus,bracket",
                         "--out", root};
        if (!photo.isEmpty())
            make << "--photo" << photo;
        if (!seed.isEmpty())
            make << "--seed" << seed;
        std::printf("making the data in %s\n", qPrintable(root));
        RunProgram(kPython, make, QThread::idealThreadCount());
    }
    return root;
}

QStringList Files(const QString& dir, const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        if (QFileInfo::exists(dir + "/" + n))
            out << dir + "/" + n;
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int forced = qEnvironmentVariableIntValue("TARVO_BENCH_THREADS");
    MP_UI_Init(nullptr, forced > 0 ? forced : QThread::idealThreadCount(), 0, 0);
    MP_UI_SetDebugOutput(0);
    ExposureServices::SetPreviewMode(false);
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    MP_GetLuminanceWeights(&lr, &lg, &lb);
    if (!(lr + lg + lb > 0.0f))
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);

    const QStringList args = app.arguments();
    const QString root = DataFolder(args);
    const QString focusDir = root + "/focus", bracketDir = root + "/bracket";
    SSet focus{"focus", {}, focusDir + "/truth.tif",
               {"--exposure-weight=0", "--saturation-weight=0", "--contrast-weight=1", "--hard-mask"}, true};
    for (const QString& n : QDir(focusDir).entryList({"frame_*.tif"}, QDir::Files, QDir::Name))
        focus.frames << focusDir + "/" + n;
    SSet bracket{"exposure", Files(bracketDir, {"ev_m2.tif", "ev_m1.tif", "ev_0.tif", "ev_p1.tif", "ev_p2.tif"}),
                 QString(), {}, false};
    if (focus.frames.size() < 2 || bracket.frames.size() != 5 || !QFileInfo::exists(focus.truth)) {
        std::printf("No benchmark data under %s. Make it with --photo FILE and/or --seed N, or with\n"
                    "  %s %s/make_data.py --preset 1mp --out /tmp/bench-data/1mp\n"
                    "(or pass --data DIR / set TARVO_BENCH_DATA).\n",
                    qPrintable(root), kPython, kDataTools);
        return 1;
    }
    if (QStandardPaths::findExecutable("enfuse").isEmpty()) {
        std::printf("enfuse is missing (apt-get install enfuse)\n");
        return 1;
    }
    const std::vector<SOperator> ops = Catalogue();
    if (ops.empty()) {
        std::printf("The fusion dock's operator catalogue was not found under %s\n", qPrintable(SourceDir()));
        return 1;
    }
    SOperator focusDefault, average;
    for (const SOperator& op : ops) {
        if (op.kernel == "MP_calcPixelHDRfocusstackpsfrgb")
            focusDefault = op;
        if (op.kernel == "MP_calcPixelHDRaverage")
            average = op;
    }
    QTemporaryDir out;
    out.setAutoRemove(qEnvironmentVariableIntValue("TARVO_BENCH_KEEP") == 0);
    if (!out.isValid())
        return 1;
    std::printf("data %s\n", qPrintable(root));
    if (!out.autoRemove())
        std::printf("results in %s\n", qPrintable(out.path()));
    const bool focusOk = RunSet(focus, ops, focusDefault, out.path());
    const bool bracketOk = RunSet(bracket, ops, average, out.path());
    return focusOk && bracketOk ? 0 : 1;
}
