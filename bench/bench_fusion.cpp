// Fusion end to end on the benchmark data, files to files, beside enfuse in
// the same run:
//  - focus stack (focus/frame_*.tif, truth.tif): every focus-stack weight
//    operator builds the maps, winner-take-all normalisation, smoothing of the
//    maps, fusion; PSNR/SSIM against the truth. enfuse runs with
//    --exposure-weight=0 --saturation-weight=0 --contrast-weight=1 --hard-mask;
//  - exposure bracket (bracket/ev_*.tif, reference.tif): every point weight
//    operator, sum normalisation, smoothing, fusion; metrics.py exposure
//    (tone-invariant SSIM, clipped and crushed share). enfuse runs with its
//    defaults.
// Each of our rows is timed from reading the TIFFs to the written result
// (uncompressed 16-bit TIFF, as enfuse writes it), as enfuse is, and the
// reading and the fusing (maps and merge) are reported apart; each row is
// scored on the file of its fastest timed run. The exposure rows also get
// MEF-SSIM (metrics.py mef) against the five frames, as enfuse does. Frames load
// on one thread each, the weight operators run their bands on the engine
// pool, and the normalisation and fusion stripes and the map blurs run side
// by side on worker threads, as the series' job pool does.
// Afterwards Google Benchmark times each weight operator on one frame against
// a memcpy of the same bytes.
//
// Goals, judged on the operators at their default parameters (rows marked
// "tuned" use other slider values the user can set and are reported beside):
// an operator at most 0.25 of enfuse's time with at least enfuse's quality
// (focus: PSNR and SSIM; exposure: tone-invariant SSIM, no more clipping or
// crushing). MEF-SSIM: at least enfuse's score with any operator and slider
// values the user can set, tuned rows included. The program exits non-zero
// when its data or enfuse is missing or a goal line misses.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --preset 1mp --out /tmp/bench-data/1mp
// (or TARVO_BENCH_DATA=<folder holding focus/ and bracket/>, e.g. /tmp/bench-data/12mp).
// TARVO_BENCH_ONLY=focus|exposure runs one table; TARVO_BENCH_SWEEP=1 adds
// tuned rows over the sliders left to the user. Results are written to a
// private temporary folder, removed at the end (TARVO_BENCH_KEEP=1 keeps it).
#include "engine/fusion/mp_focusstack.h"
#include "engine/fusion/mp_fusion_weights.h"
#include "engine/fusion/mp_stack_merge.h"
#include "engine/imaging/mp_freeimage.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

// ---- Configurations ---------------------------------------------------------------------

struct FocusConfig
{
    std::string name;
    MP_KernelDriverFn* fn;
    float radius;    // p[0][0]
    float halo;      // p[1][0]: working scale
    float weight;    // p[2][0]: omega = (2 p)^3
    float contrast;  // p[3][0]: threshold
    float smooth;    // p[4][0]: smoothing of the maps
    bool tuned = false;  // slider values other than the operator's defaults
};

std::vector<FocusConfig> g_focusConfigs = {
    {"psflum", MP_calcPixelHDRfocusstackpsflum, 0.1f, 0.0f, 0.5f, 0.05f, 0.1f},
    {"psfrgb", MP_calcPixelHDRfocusstackpsfrgb, 0.1f, 0.0f, 0.5f, 0.05f, 0.1f},
    {"lin", MP_calcPixelHDRfocusstacklin, 0.1f, 0.0f, 0.5f, 0.05f, 0.1f},
    {"lum", MP_calcPixelHDRfocusstacklum, 0.1f, 0.0f, 0.5f, 0.05f, 0.1f},
    {"mce", MP_calcPixelHDRfocusstackmce, 0.1f, 0.0f, 0.5f, 0.05f, 0.1f},
    {"mse", MP_calcPixelHDRfocusstackmse, 0.1f, 0.0f, 0.5f, 0.05f, 0.1f},
    {"var", MP_calcPixelHDRfocusstackvar, 0.1f, 0.0f, 0.5f, 0.05f, 0.1f},
    {"rgb", MP_calcPixelHDRfocusstackrgb, 0.1f, 0.0f, 0.5f, 0.05f, 0.1f},
    {"pyramidmce", MP_calcPixelHDRfocusstackpyramidmce, 0.1f, 0.5f, 0.5f, 0.05f, 0.1f},
    {"pyramidmse", MP_calcPixelHDRfocusstackpyramidmse, 0.1f, 0.5f, 0.5f, 0.05f, 0.1f},
    {"pyramidvar", MP_calcPixelHDRfocusstackpyramidvar, 0.1f, 0.5f, 0.5f, 0.05f, 0.1f},
    {"pyramidrgb", MP_calcPixelHDRfocusstackpyramidrgb, 0.1f, 0.5f, 0.5f, 0.05f, 0.1f},
    // Best of sweeps at 1 MP and 12 MP: larger radius, more smoothing, no threshold.
    {"psfrgb r0.4 s0.2", MP_calcPixelHDRfocusstackpsfrgb, 0.4f, 0.0f, 0.5f, 0.05f, 0.2f, true},
    {"psfrgb r0.8 s0.3 c0", MP_calcPixelHDRfocusstackpsfrgb, 0.8f, 0.0f, 0.5f, 0.0f, 0.3f, true},
};

struct ExposureConfig
{
    std::string name;
    MP_KernelDriverFn* fn;
    float contrast;     // p[1][0]: exponent bp
    float target;       // p[3][0]: day/night target delta
    float smooth;       // p[4][0] before the operator's smoothing share
    float share;        // smoothing share of the operator
    float globalWeight; // per image; p[2][0] = g * 0.75 + 0.25
    float sigmoid;      // "Kompression"
    bool tuned = false;
};

std::vector<ExposureConfig> g_exposureConfigs = {
    {"average", MP_calcPixelHDRaverage, 0.5f, 0.5f, 0.1f, 0.0f, 1.0f, 0.5f},
    {"entropy", MP_calcPixelFastHDRentropy, 0.5f, 0.5f, 0.1f, 0.0f, 1.0f, 0.5f},
    {"maxentropy", MP_calcPixelFastHDRmaxentropy, 0.5f, 0.5f, 0.1f, 0.0f, 1.0f, 0.5f},
    {"absdist", MP_calcPixelFastHDRabsdist, 0.5f, 0.5f, 0.1f, 0.0f, 1.0f, 0.5f},
    {"rgbabsdist", MP_calcPixelFastHDRrgbabsdist, 0.5f, 0.5f, 0.1f, 0.0f, 1.0f, 0.5f},
    {"distance", MP_calcPixelFastHDRdistance, 0.5f, 0.5f, 0.1f, 0.0f, 1.0f, 0.5f},
    {"rgrbgb", MP_calcPixelFastHDRrgrbgb, 0.5f, 0.5f, 0.1f, 0.07f, 1.0f, 0.5f},
    // Best weighting member of a sweep at 1 MP: a brighter day/night target.
    {"absdist t0.85", MP_calcPixelFastHDRabsdist, 0.5f, 0.85f, 0.1f, 0.0f, 1.0f, 0.5f, true},
    {"distance s0.03", MP_calcPixelFastHDRdistance, 0.5f, 0.5f, 0.03f, 0.0f, 1.0f, 0.5f, true},
    // Best MEF-SSIM of a sweep at 1 MP: low contrast exponent, little smoothing, less compression.
    {"rgrbgb c0.1 s0.03 k0.3", MP_calcPixelFastHDRrgrbgb, 0.1f, 0.5f, 0.03f, 0.07f, 1.0f, 0.3f, true},
};

// Where the time of the last files-to-files run went.
struct Phases
{
    double load = 0.0, maps = 0.0, merge = 0.0, save = 0.0;
} g_phases;

double Lap(QElapsedTimer& t)
{
    const double ms = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    return ms;
}

// Optional sweep over the slider values left to the user (TARVO_BENCH_SWEEP=1).
std::string Label(const char* op, const char* a, float va, const char* b, float vb, const char* c, float vc)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%s %s%g %s%g %s%g", op, a, double(va), b, double(vb), c, double(vc));
    return buf;
}

void AddSweeps()
{
    const FocusConfig psf = g_focusConfigs[1];
    for (float radius : {0.8f, 1.2f})
        for (float smooth : {0.1f, 0.3f})
            for (float contrast : {0.0f, 0.1f}) {
                FocusConfig c = psf;
                c.name = Label("psfrgb", "r", radius, "s", smooth, "c", contrast);
                c.radius = radius;
                c.smooth = smooth;
                c.contrast = contrast;
                c.tuned = true;
                g_focusConfigs.push_back(c);
            }
    // the colour-difference member over its contrast, smoothing and compression sliders
    const ExposureConfig rgrbgb = g_exposureConfigs[6];
    for (float contrast : {0.1f, 0.2f, 0.3f, 0.5f, 0.7f})
        for (float smooth : {0.01f, 0.03f, 0.1f, 0.2f})
            for (float sigmoid : {0.1f, 0.2f, 0.3f, 0.5f}) {
                ExposureConfig c = rgrbgb;
                c.name = Label("rgrbgb", "c", contrast, "s", smooth, "k", sigmoid);
                c.contrast = contrast;
                c.smooth = smooth;
                c.sigmoid = sigmoid;
                c.tuned = true;
                g_exposureConfigs.push_back(c);
            }
    const ExposureConfig base[] = {g_exposureConfigs[1], g_exposureConfigs[2], g_exposureConfigs[3],
                                   g_exposureConfigs[5]};
    for (const ExposureConfig& b : base)
        for (float gw : {0.0f, 0.33f})
            for (float target : {0.5f, 0.85f}) {
                ExposureConfig c = b;
                c.name = Label(b.name.c_str(), "g", gw, "t", target, "s", c.smooth);
                c.globalWeight = gw;
                c.target = target;
                c.tuned = true;
                g_exposureConfigs.push_back(c);
            }
}

// ---- Files ----------------------------------------------------------------------------------

bool LoadRGB48(const QString& path, Image& out, int& w, int& h)
{
    const QByteArray p = QFile::encodeName(path);
    FIBITMAP* bmp = FreeImage_Load(FreeImage_GetFileType(p.constData(), 0), p.constData(), 0);
    if (!bmp)
        return false;
    if (FreeImage_GetImageType(bmp) != FIT_RGB16) {
        FIBITMAP* c = FreeImage_ConvertToRGB16(bmp);
        FreeImage_Unload(bmp);
        bmp = c;
        if (!bmp)
            return false;
    }
    w = int(FreeImage_GetWidth(bmp));
    h = int(FreeImage_GetHeight(bmp));
    out.resize(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const FIRGB16* line = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        unsigned short* o = out.data() + size_t(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            o[3 * x] = line[x].red;
            o[3 * x + 1] = line[x].green;
            o[3 * x + 2] = line[x].blue;
        }
    }
    FreeImage_Unload(bmp);
    return true;
}

bool SaveRGB48(const QString& path, const Image& img, int w, int h)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        const unsigned short* s = img.data() + size_t(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            line[x].red = s[3 * x];
            line[x].green = s[3 * x + 1];
            line[x].blue = s[3 * x + 2];
        }
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok;
}

// Runs fn(0) .. fn(count - 1) on up to `threads` worker threads.
template <class F>
void RunParallel(int count, int threads, F fn)
{
    threads = std::max(1, std::min(count, threads));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int k = next++; k < count; k = next++)
                fn(k);
        });
    for (std::thread& t : pool)
        t.join();
}

int Workers()
{
    return std::max(1, MP_GetThreadCount());
}

// Frames loaded in parallel; false when one is missing or the sizes differ.
bool LoadSet(const QStringList& paths, std::vector<Image>& images, int& w, int& h)
{
    const int n = int(paths.size());
    images.assign(size_t(n), Image());
    std::vector<int> ws(size_t(n), 0), hs(size_t(n), 0);
    std::vector<char> ok(size_t(n), 0);
    RunParallel(n, n, [&](int i) { ok[size_t(i)] = LoadRGB48(paths[i], images[size_t(i)], ws[size_t(i)], hs[size_t(i)]); });
    for (int i = 0; i < n; ++i)
        if (!ok[size_t(i)] || ws[size_t(i)] != ws[0] || hs[size_t(i)] != hs[0])
            return false;
    w = ws[0];
    h = hs[0];
    return n > 0;
}

struct DataSet
{
    QString dir;
    QStringList frames;
    QString truth;
    int w = 0, h = 0;
    Image first;   // frame kept for the operator timings
};

DataSet g_focus, g_bracket;

bool FindFocus(const QString& root)
{
    QDir dir(root + "/focus");
    const QStringList names = dir.entryList({"frame_*.tif"}, QDir::Files, QDir::Name);
    if (names.isEmpty() || !dir.exists("truth.tif"))
        return false;
    g_focus.dir = dir.absolutePath();
    for (const QString& n : names)
        g_focus.frames << dir.absoluteFilePath(n);
    g_focus.truth = dir.absoluteFilePath("truth.tif");
    return LoadRGB48(g_focus.frames[0], g_focus.first, g_focus.w, g_focus.h);
}

bool FindBracket(const QString& root)
{
    QDir dir(root + "/bracket");
    // Series order, darkest first.
    const QStringList names = {"ev_m2.tif", "ev_m1.tif", "ev_0.tif", "ev_p1.tif", "ev_p2.tif"};
    for (const QString& n : names)
        if (!dir.exists(n))
            return false;
    if (!dir.exists("reference.tif"))
        return false;
    g_bracket.dir = dir.absolutePath();
    for (const QString& n : names)
        g_bracket.frames << dir.absoluteFilePath(n);
    g_bracket.truth = dir.absoluteFilePath("reference.tif");
    return LoadRGB48(g_bracket.frames[2], g_bracket.first, g_bracket.w, g_bracket.h);
}

// ---- Parameters -----------------------------------------------------------------------------

void BaseParams(MP_Params* p)
{
    std::memset(p, 0, sizeof(MP_Params));
    p->loopstep = MP_GetLoopstep();
    MP_GetLuminanceWeights(&p->lumr, &p->lumg, &p->lumb);
    if (!(p->lumr + p->lumg + p->lumb > 0.0f)) {
        p->lumr = 0.2125f;
        p->lumg = 0.7154f;
        p->lumb = 0.0721f;
    }
    p->previewscalingfactor = 1.0f;
    p->kernel_exponent = MP_GetKernelExponent();
    p->unit_kernel_multiplier = MP_GetUnitKernelMultiplier();
    p->cpu_loopstep_mulitplier = 17.5f;
}

std::unique_ptr<MP_Params> FocusParams(const FocusConfig& c)
{
    auto p = std::make_unique<MP_Params>();
    BaseParams(p.get());
    p->p[0][0] = c.radius;
    p->p[1][0] = c.halo;
    p->p[2][0] = c.weight;
    p->p[3][0] = c.contrast;
    p->p[4][0] = c.smooth;
    const int r = std::max(1, int(float(int(c.radius * 50.0f)) * p->unit_kernel_multiplier));
    MP_calcKernelWidths(r, p.get());
    return p;
}

// Smoothing of the maps: the series' radius rule and pass count (blur mode 1).
void SmoothMaps(std::vector<unsigned short*>& maps, int W, int H, float smooth, float factor)
{
    const float base = std::max(0.0f, std::floor(float(std::min(W, H)) * std::pow(smooth, 0.75f) * 0.48f - 1.0f));
    const float radius = base * factor;
    MP_Params blur;
    std::memset(&blur, 0, sizeof(blur));
    blur.p[0][0] = radius;
    blur.p[1][0] = std::max(1.0f, std::min(2.0f, radius));
    // One job per map, side by side.
    RunParallel(int(maps.size()), Workers(), [&](int i) {
        MP_calcPixelHDRlinBlurHorVer(W, H, maps[size_t(i)], maps[size_t(i)], 2, 2, &blur);
    });
}

// Normalisation in 64 stripes, then the smoothing, then fusion in two halves of 64 stripes.
void MergeStack(SExposureStack* stack, std::vector<unsigned short*>& maps, float smooth, float factor)
{
    const int W = stack->iWidth, H = stack->iHeight;
    RunParallel(64, Workers(), [&](int k) {
        MP_NormalizeWeightRows(stack, MP_BandEnd(k, H, 64), MP_BandEnd(k + 1, H, 64), 0);
    });
    SmoothMaps(maps, W, H, smooth, factor);
    MP_ResetFusionStatistics(stack);
    for (int half = 0; half < 2; ++half) {
        RunParallel(64, Workers(), [&](int k) {
            const int b = half * 64 + k;
            MP_FuseStackRows(stack, MP_BandEnd(b, H, 128), MP_BandEnd(b + 1, H, 128));
        });
    }
}

struct StackBuffers
{
    std::vector<Image> images;
    std::vector<std::vector<unsigned short>> maps;
    std::vector<std::vector<short>> manual;
    std::vector<unsigned short*> mapPtrs;
    Image result;
    std::unique_ptr<SExposureStack> stack;

    void Init(int W, int H)
    {
        const size_t n = images.size();
        maps.assign(n, std::vector<unsigned short>(size_t(W) * H));
        manual.assign(n, std::vector<short>(size_t(W) * H, 0));
        result.assign(size_t(W) * H * 3, 0);
        stack = std::make_unique<SExposureStack>();
        MP_InitExposureStack(stack.get());
        stack->iWidth = W;
        stack->iHeight = H;
        stack->pResult = result.data();
        mapPtrs.clear();
        for (size_t i = 0; i < n; ++i) {
            stack->apImages[i] = images[i].data();
            stack->apWeightMaps[i] = maps[i].data();
            stack->apManualWeightMaps[i] = manual[i].data();
            mapPtrs.push_back(maps[i].data());
        }
    }
};

// Files to files: read the frames, maps, merge, write `out`. Returns false on a file error.
bool FocusStackFiles(const FocusConfig& c, const QString& out)
{
    QElapsedTimer t;
    t.start();
    StackBuffers b;
    int W = 0, H = 0;
    if (!LoadSet(g_focus.frames, b.images, W, H))
        return false;
    b.Init(W, H);
    g_phases.load = Lap(t);
    auto p = FocusParams(c);
    for (size_t i = 0; i < b.images.size(); ++i)
        c.fn(W, H, b.images[i].data(), b.maps[i].data(), 6, 2, p.get());
    g_phases.maps = Lap(t);
    MP_UI_SetFocusStackMode(1);
    MergeStack(b.stack.get(), b.mapPtrs, c.smooth, 0.2f);
    g_phases.merge = Lap(t);
    const bool ok = SaveRGB48(out, b.result, W, H);
    g_phases.save = Lap(t);
    return ok;
}

bool ExposureFuseFiles(const ExposureConfig& c, const QString& out)
{
    QElapsedTimer t;
    t.start();
    StackBuffers b;
    int W = 0, H = 0;
    if (!LoadSet(g_bracket.frames, b.images, W, H))
        return false;
    b.Init(W, H);
    g_phases.load = Lap(t);
    const int n = int(b.images.size());
    std::vector<float> lum(static_cast<size_t>(n), 0.0f);
    RunParallel(n, n, [&](int i) { lum[size_t(i)] = MP_UI_GetAverageLuminance(float(W), float(H), b.images[size_t(i)].data()); });
    const float master = lum[size_t(n / 2)];   // the middle exposure is the master
    const float smooth = (1.0f - c.share) * c.smooth + c.share;
    MP_Params p;
    BaseParams(&p);
    p.p[1][0] = c.contrast;
    p.p[3][0] = c.target;
    p.p[4][0] = smooth;
    for (int i = 0; i < n; ++i) {
        p.p[2][0] = c.globalWeight * 0.75f + 0.25f;
        p.p[5][0] = std::max(0.1f, master / ((lum[size_t(i)] + 1.0f) * 0.5f));
        c.fn(W, H, b.images[size_t(i)].data(), b.maps[size_t(i)].data(), 6, 2, &p);
    }
    g_phases.maps = Lap(t);
    MP_UI_SetFocusStackMode(0);
    b.stack->fSigmoid = c.sigmoid;
    MergeStack(b.stack.get(), b.mapPtrs, smooth, 1.5f);
    g_phases.merge = Lap(t);
    const bool ok = SaveRGB48(out, b.result, W, H);
    g_phases.save = Lap(t);
    return ok;
}

// ---- Scores and the table --------------------------------------------------------------------

// Private folder for the results of this run.
QString g_outDir;

// metrics.py with the given arguments; an empty object when it fails.
QJsonObject Metrics(const QStringList& args)
{
    QProcess proc;
    proc.start("/usr/bin/python3", QStringList{"/work/shared/bench-data/metrics.py"} + args);
    if (!proc.waitForFinished(600000))
        return {};
    return QJsonDocument::fromJson(proc.readAllStandardOutput()).object();
}

struct Row
{
    QString name;
    bool tuned = false;
    Phases phases;
    double ms = -1.0;
    QJsonObject m;      // fidelity or exposure scores
    double mef = std::nan("");
};

// Runs per row (TARVO_BENCH_REPEAT, default 1); the fastest run is reported,
// for enfuse as for ours, because the machine may be shared.
int Repeats()
{
    return std::max(1, qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT"));
}

// TARVO_BENCH_ROWS=name,name,... limits our rows to those names.
bool RowWanted(const std::string& name)
{
    const QString rows = qEnvironmentVariable("TARVO_BENCH_ROWS");
    return rows.isEmpty() || rows.split(',').contains(QString::fromStdString(name));
}

bool HaveEnfuse()
{
    return !QStandardPaths::findExecutable("enfuse").isEmpty();
}

// Runs enfuse on the set, each repetition into its own file; `out` becomes
// the file of the fastest run. ms < 0 when it failed.
Row RunEnfuse(const QStringList& extra, const QStringList& frames, QString& out, const char* name)
{
    Row row;
    row.name = name;
    const QString enfuse = QStandardPaths::findExecutable("enfuse");
    const QString base = out;
    for (int rep = 0; rep < Repeats(); ++rep) {
        const QString path = base + QString(".%1.tif").arg(rep);
        QStringList args = extra;
        args << "--depth=16" << "-o" << path << frames;
        QProcess proc;
        QElapsedTimer t;
        t.start();
        proc.start(enfuse, args);
        const bool ok = proc.waitForFinished(1800000) && proc.exitStatus() == QProcess::NormalExit &&
                        proc.exitCode() == 0;
        if (!ok) {
            std::printf("enfuse failed: %s\n", proc.readAllStandardError().constData());
            row.ms = -1.0;
            return row;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (row.ms < 0.0 || ms < row.ms) {
            row.ms = ms;
            out = path;
        }
    }
    return row;
}

// Our row: every repetition into its own file; `path` becomes the file of
// the fastest run, which is the one scored.
template <class Run>
bool TimeRow(Row& row, const QString& base, QString& path, Run run)
{
    for (int rep = 0; rep < Repeats(); ++rep) {
        const QString file = base + QString(".%1.tif").arg(rep);
        QElapsedTimer t;
        t.start();
        if (!run(file))
            return false;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (row.ms < 0.0 || ms < row.ms) {
            row.ms = ms;
            row.phases = g_phases;
            path = file;
        }
    }
    return true;
}

double Num(const QJsonObject& o, const char* key)
{
    return o.value(key).toDouble(std::nan(""));
}

double FuseMs(const Row& r)
{
    return r.phases.maps + r.phases.merge;
}

// Returns false when the goal line misses.
bool FocusTable()
{
    std::printf("\nFocus stack, %d frames of %d x %d, files to files, %d threads, best of %d\n",
                int(g_focus.frames.size()), g_focus.w, g_focus.h, MP_GetThreadCount(), Repeats());
    std::fflush(stdout);
    QString peerFile = g_outDir + "/enfuse_focus";
    Row peer = RunEnfuse({"--exposure-weight=0", "--saturation-weight=0", "--contrast-weight=1", "--hard-mask"},
                         g_focus.frames, peerFile, "enfuse");
    if (peer.ms >= 0.0)
        peer.m = Metrics({"fidelity", peerFile, g_focus.truth});
    std::vector<Row> rows;
    for (const FocusConfig& c : g_focusConfigs) {
        if (!RowWanted(c.name))
            continue;
        Row row;
        row.name = QString::fromStdString(c.name);
        row.tuned = c.tuned;
        QString path;
        if (!TimeRow(row, g_outDir + "/tarvo_focus_" + QString::fromStdString(c.name).replace(' ', '_'), path,
                     [&](const QString& f) { return FocusStackFiles(c, f); })) {
            std::printf("%-12s file error\n", c.name.c_str());
            continue;
        }
        row.m = Metrics({"fidelity", path, g_focus.truth});
        rows.push_back(row);
        std::printf("  tarvo %-24s %9.1f ms (read %.0f, maps %.0f, merge %.0f, write %.0f)  PSNR %7.3f dB  SSIM %.5f\n",
                    c.name.c_str(), row.ms, row.phases.load, row.phases.maps, row.phases.merge, row.phases.save,
                    Num(row.m, "psnr_db"), Num(row.m, "ssim_rgb"));
        std::fflush(stdout);
    }
    std::printf("%-30s %10s %9s %9s %9s %10s %9s\n", "focus", "time ms", "read ms", "fuse ms", "/enfuse",
                "PSNR dB", "SSIM");
    std::printf("%-30s %10.1f %9s %9s %9.3f %10.3f %9.5f\n", "enfuse contrast", peer.ms, "-", "-", 1.0,
                Num(peer.m, "psnr_db"), Num(peer.m, "ssim_rgb"));
    bool reached = false;
    const Row* best = nullptr;
    for (const Row& r : rows) {
        const QString label = "tarvo " + r.name + (r.tuned ? " (tuned)" : "");
        std::printf("%-30s %10.1f %9.1f %9.1f %9.3f %10.3f %9.5f\n", qPrintable(label), r.ms, r.phases.load, FuseMs(r),
                    r.ms / peer.ms, Num(r.m, "psnr_db"), Num(r.m, "ssim_rgb"));
        if (r.tuned)
            continue;
        const bool fast = r.ms <= 0.25 * peer.ms;
        const bool sharp = Num(r.m, "psnr_db") >= Num(peer.m, "psnr_db") &&
                           Num(r.m, "ssim_rgb") >= Num(peer.m, "ssim_rgb");
        reached = reached || (fast && sharp);
        if (!best || Num(r.m, "psnr_db") > Num(best->m, "psnr_db"))
            best = &r;
    }
    if (best) {
        std::printf("goal focus (default parameters, best %s): time ratio %.3f %s 0.25, quality %s enfuse: %s\n",
                    qPrintable(best->name), best->ms / peer.ms, best->ms <= 0.25 * peer.ms ? "<=" : ">",
                    Num(best->m, "psnr_db") >= Num(peer.m, "psnr_db") &&
                            Num(best->m, "ssim_rgb") >= Num(peer.m, "ssim_rgb")
                        ? "reaches"
                        : "falls short of",
                    reached ? "REACHED" : "MISSED");
    } else {
        std::printf("goal focus: no row at default parameters: MISSED\n");
    }
    std::fflush(stdout);
    return reached;
}

// The sharpening of the fused focus-stack result (the series runs it when the
// fusion dock's sharpen button is on), timed on the fused image of the first
// operator beside that fusion, with its caller's settings; scored before and
// after against the truth. Reported only, no goal.
void FusedSharpenRow()
{
    const FocusConfig& c = g_focusConfigs.front();
    const QString fused = g_outDir + "/tarvo_fused_for_sharpen.tif";
    if (!FocusStackFiles(c, fused))
        return;
    const double fuseMs = g_phases.maps + g_phases.merge;
    Image result;
    int W = 0, H = 0;
    if (!LoadRGB48(fused, result, W, H))
        return;
    // The limits and the square-root table of the sharpening come with the engine start.
    MP_UI_Init(nullptr, QThread::idealThreadCount(), 0, 0);
    MP_Params p;
    BaseParams(&p);
    std::memset(p.p, 0, sizeof(p.p));
    p.previewscalingfactor = 1.0f;
    const float rows[7] = {0.2f, 0.0f, 0.5f, 0.5f, 0.5f, 0.9f, 0.6f};
    for (int r = 0; r < 7; ++r)
        p.p[r][0] = rows[r];
    p.p[7][1] = 100.0f;
    double best = 1e30;
    Image sharp;
    for (int rep = 0; rep < std::max(3, Repeats()); ++rep) {
        sharp = result;
        MP_Params q = p;
        QElapsedTimer t;
        t.start();
        MP_calcPixelKernelRGBSharpen_SR_maskblend(W, H, sharp.data(), sharp.data(), 6, 6, &q);
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    const QString out = g_outDir + "/tarvo_fused_sharpened.tif";
    if (!SaveRGB48(out, sharp, W, H))
        return;
    const QJsonObject before = Metrics({"fidelity", fused, g_focus.truth});
    const QJsonObject after = Metrics({"fidelity", out, g_focus.truth});
    std::printf("\nFused-result sharpening (%s, %d x %d, %d threads)\n", c.name.c_str(), W, H, MP_GetThreadCount());
    std::printf("%-30s %10s %10s %10s\n", "", "ms", "PSNR dB", "SSIM");
    std::printf("%-30s %10.1f %10.3f %10.5f\n", "fusion (maps and merge)", fuseMs, Num(before, "psnr_db"),
                Num(before, "ssim_rgb"));
    std::printf("%-30s %10.1f %10.3f %10.5f\n", "fused-result sharpening", best, Num(after, "psnr_db"),
                Num(after, "ssim_rgb"));
    std::printf("sharpening / fusion time: %.2f\n", best / std::max(1e-3, fuseMs));
    std::fflush(stdout);
}

// Returns false when a goal line misses.
bool ExposureTable()
{
    std::printf("\nExposure fusion, %d frames of %d x %d, files to files, %d threads, best of %d\n",
                int(g_bracket.frames.size()), g_bracket.w, g_bracket.h, MP_GetThreadCount(), Repeats());
    std::fflush(stdout);
    auto mefOf = [](const QString& file) {
        return Num(Metrics(QStringList{"mef", file} + g_bracket.frames), "mef_ssim");
    };
    QString peerFile = g_outDir + "/enfuse_exposure";
    Row peer = RunEnfuse({}, g_bracket.frames, peerFile, "enfuse");
    if (peer.ms >= 0.0) {
        peer.m = Metrics({"exposure", peerFile, g_bracket.truth});
        peer.mef = mefOf(peerFile);
    }
    std::vector<Row> rows;
    for (const ExposureConfig& c : g_exposureConfigs) {
        if (!RowWanted(c.name))
            continue;
        Row row;
        row.name = QString::fromStdString(c.name);
        row.tuned = c.tuned;
        QString path;
        if (!TimeRow(row, g_outDir + "/tarvo_exposure_" + QString::fromStdString(c.name).replace(' ', '_'), path,
                     [&](const QString& f) { return ExposureFuseFiles(c, f); })) {
            std::printf("%-12s file error\n", c.name.c_str());
            continue;
        }
        row.m = Metrics({"exposure", path, g_bracket.truth});
        row.mef = mefOf(path);
        rows.push_back(row);
        std::printf("  tarvo %-24s %9.1f ms (read %.0f, maps %.0f, merge %.0f, write %.0f)  tiSSIM %.5f  MEF-SSIM %.5f\n",
                    c.name.c_str(), row.ms, row.phases.load, row.phases.maps, row.phases.merge, row.phases.save,
                    Num(row.m, "ssim_luma_histmatched"), row.mef);
        std::fflush(stdout);
    }
    std::printf("%-30s %10s %9s %9s %9s %9s %9s %9s %9s %9s\n", "exposure", "time ms", "read ms", "fuse ms",
                "/enfuse", "MEF-SSIM", "tiSSIM", "clipped", "crushed", "PSNR dB");
    auto print = [&](const QString& label, const Row& r, bool ours) {
        char read[16] = "-", fuse[16] = "-";
        if (ours) {
            std::snprintf(read, sizeof(read), "%.1f", r.phases.load);
            std::snprintf(fuse, sizeof(fuse), "%.1f", FuseMs(r));
        }
        std::printf("%-30s %10.1f %9s %9s %9.3f %9.5f %9.5f %9.5f %9.5f %9.3f\n", qPrintable(label), r.ms, read, fuse,
                    r.ms / peer.ms, r.mef, Num(r.m, "ssim_luma_histmatched"), Num(r.m, "clipped_highlights_frac"),
                    Num(r.m, "crushed_shadows_frac"), Num(r.m, "psnr_db"));
    };
    print("enfuse defaults", peer, false);
    bool reached = false;
    const Row* best = nullptr;
    const Row* bestMef = nullptr;
    for (const Row& r : rows) {
        print("tarvo " + r.name + (r.tuned ? " (tuned)" : ""), r, true);
        if (!bestMef || r.mef > bestMef->mef)
            bestMef = &r;
        if (r.tuned)
            continue;
        const bool fast = r.ms <= 0.25 * peer.ms;
        const bool ssim = Num(r.m, "ssim_luma_histmatched") >= Num(peer.m, "ssim_luma_histmatched");
        const bool clip = Num(r.m, "clipped_highlights_frac") <= Num(peer.m, "clipped_highlights_frac") &&
                          Num(r.m, "crushed_shadows_frac") <= Num(peer.m, "crushed_shadows_frac");
        reached = reached || (fast && ssim && clip);
        if (!best || Num(r.m, "ssim_luma_histmatched") > Num(best->m, "ssim_luma_histmatched"))
            best = &r;
    }
    if (best) {
        const bool clip = Num(best->m, "clipped_highlights_frac") <= Num(peer.m, "clipped_highlights_frac") &&
                          Num(best->m, "crushed_shadows_frac") <= Num(peer.m, "crushed_shadows_frac");
        std::printf("goal exposure (default parameters, best %s): time ratio %.3f %s 0.25, tiSSIM %s enfuse, "
                    "clipped/crushed %s: %s\n",
                    qPrintable(best->name), best->ms / peer.ms, best->ms <= 0.25 * peer.ms ? "<=" : ">",
                    Num(best->m, "ssim_luma_histmatched") >= Num(peer.m, "ssim_luma_histmatched") ? "reaches"
                                                                                                  : "falls short of",
                    clip ? "no more than enfuse" : "more than enfuse", reached ? "REACHED" : "MISSED");
    } else {
        std::printf("goal exposure: no row at default parameters: MISSED\n");
    }
    const bool mefReached = bestMef && bestMef->mef >= peer.mef;
    if (bestMef)
        std::printf("goal MEF-SSIM (any user setting, best %s%s): %.5f vs enfuse %.5f: %s\n",
                    qPrintable(bestMef->name), bestMef->tuned ? ", tuned" : "", bestMef->mef, peer.mef,
                    mefReached ? "REACHED" : "MISSED");
    std::fflush(stdout);
    return reached && mefReached;
}

// ---- Per-operator timing on one frame ------------------------------------------------------

void BM_MemcpyFrame(benchmark::State& state, const DataSet* set)
{
    const Image& src = set->first;
    Image dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::ClobberMemory();
    }
}

void BM_FocusOperator(benchmark::State& state, const FocusConfig* c)
{
    auto p = FocusParams(*c);
    Image& src = g_focus.first;
    std::vector<unsigned short> map(size_t(g_focus.w) * g_focus.h);
    for (auto _ : state) {
        c->fn(g_focus.w, g_focus.h, src.data(), map.data(), 6, 2, p.get());
        benchmark::ClobberMemory();
    }
}

void BM_ExposureOperator(benchmark::State& state, const ExposureConfig* c)
{
    MP_Params p;
    BaseParams(&p);
    p.p[1][0] = c->contrast;
    p.p[2][0] = c->globalWeight * 0.75f + 0.25f;
    p.p[3][0] = c->target;
    p.p[5][0] = 0.5f;
    Image& src = g_bracket.first;
    std::vector<unsigned short> map(size_t(g_bracket.w) * g_bracket.h);
    for (auto _ : state) {
        c->fn(g_bracket.w, g_bracket.h, src.data(), map.data(), 6, 2, &p);
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    MP_InstallFreeImageMessageHandler();
    const QString root = qEnvironmentVariable("TARVO_BENCH_DATA", "/tmp/bench-data/1mp");
    const QString only = qEnvironmentVariable("TARVO_BENCH_ONLY");
    const bool wantFocus = only != "exposure", wantBracket = only != "focus";
    const bool focus = wantFocus && FindFocus(root);
    const bool bracket = wantBracket && FindBracket(root);
    if ((wantFocus && !focus) || (wantBracket && !bracket)) {
        std::printf("Benchmark data missing under %s (%s%s). Create it with\n"
                    "  /usr/bin/python3 /work/shared/bench-data/make_data.py --preset 1mp --out "
                    "/tmp/bench-data/1mp\n(or set TARVO_BENCH_DATA).\n",
                    qPrintable(root), wantFocus && !focus ? "focus/ " : "", wantBracket && !bracket ? "bracket/" : "");
        return 1;
    }
    if (!HaveEnfuse()) {
        std::printf("The peer enfuse is missing (apt-get install -y enfuse): the goals cannot be judged.\n");
        return 1;
    }
    QTemporaryDir outDir(QDir::tempPath() + "/tarvo-bench-fusion-XXXXXX");
    if (!outDir.isValid()) {
        std::printf("No private temporary folder: %s\n", qPrintable(outDir.errorString()));
        return 1;
    }
    outDir.setAutoRemove(qEnvironmentVariableIntValue("TARVO_BENCH_KEEP") != 1);
    g_outDir = outDir.path();
    const size_t focusBase = 12, exposureBase = 7;   // one timing per operator
    if (qEnvironmentVariableIntValue("TARVO_BENCH_SWEEP") == 1)
        AddSweeps();
    bool goals = true;
    if (focus)
        goals = FocusTable() && goals;
    if (focus)
        FusedSharpenRow();
    if (bracket)
        goals = ExposureTable() && goals;
    if (focus) {
        benchmark::RegisterBenchmark("BM_MemcpyFrame/focus", BM_MemcpyFrame, &g_focus)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        for (size_t i = 0; i < focusBase; ++i)
            benchmark::RegisterBenchmark((std::string("BM_FocusOperator/") + g_focusConfigs[i].name).c_str(),
                                         BM_FocusOperator, &g_focusConfigs[i])
                ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    if (bracket) {
        benchmark::RegisterBenchmark("BM_MemcpyFrame/bracket", BM_MemcpyFrame, &g_bracket)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        for (size_t i = 0; i < exposureBase; ++i)
            benchmark::RegisterBenchmark((std::string("BM_ExposureOperator/") + g_exposureConfigs[i].name).c_str(),
                                         BM_ExposureOperator, &g_exposureConfigs[i])
                ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!goals)
        std::printf("A goal line missed.\n");
    return goals ? 0 : 1;
}
