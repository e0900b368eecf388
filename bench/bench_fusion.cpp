// Focus stacking end to end on the benchmark data (focus/frame_*.tif with a
// known all-sharp truth.tif): every focus-stack weight operator builds the
// maps, the maps are normalised winner-take-all, smoothed and fused. Quality
// (PSNR/SSIM against the truth, via metrics.py) and wall time are printed
// beside enfuse on the same frames when enfuse is installed. Afterwards Google
// Benchmark times each weight operator on one frame against a memcpy of the
// same bytes.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --preset 1mp --out /tmp/bench-data/1mp
// (or TARVO_BENCH_DATA=<folder holding focus/>).
#include "engine/fusion/mp_focusstack.h"
#include "engine/fusion/mp_stack_merge.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Operator
{
    const char* name;
    MP_KernelDriverFn* fn;
    float halo;   // p[1][0]: working scale
};

const Operator kOperators[] = {
    {"psflum", MP_calcPixelHDRfocusstackpsflum, 0.0f},
    {"psfrgb", MP_calcPixelHDRfocusstackpsfrgb, 0.0f},
    {"lin", MP_calcPixelHDRfocusstacklin, 0.0f},
    {"lum", MP_calcPixelHDRfocusstacklum, 0.0f},
    {"mce", MP_calcPixelHDRfocusstackmce, 0.0f},
    {"mse", MP_calcPixelHDRfocusstackmse, 0.0f},
    {"var", MP_calcPixelHDRfocusstackvar, 0.0f},
    {"rgb", MP_calcPixelHDRfocusstackrgb, 0.0f},
    {"pyramidmce", MP_calcPixelHDRfocusstackpyramidmce, 0.5f},
    {"pyramidmse", MP_calcPixelHDRfocusstackpyramidmse, 0.5f},
    {"pyramidvar", MP_calcPixelHDRfocusstackpyramidvar, 0.5f},
    {"pyramidrgb", MP_calcPixelHDRfocusstackpyramidrgb, 0.5f},
};

struct Frames
{
    int w = 0, h = 0;
    std::vector<std::vector<unsigned short>> images;
    QString dir;
    QStringList paths;
};

Frames g_frames;

bool LoadRGB48(const QString& path, std::vector<unsigned short>& out, int& w, int& h)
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
        for (int x = 0; x < w; ++x) {
            out[(size_t(y) * w + x) * 3] = line[x].red;
            out[(size_t(y) * w + x) * 3 + 1] = line[x].green;
            out[(size_t(y) * w + x) * 3 + 2] = line[x].blue;
        }
    }
    FreeImage_Unload(bmp);
    return true;
}

bool SaveRGB48(const QString& path, const std::vector<unsigned short>& img, int w, int h)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            line[x].red = img[(size_t(y) * w + x) * 3];
            line[x].green = img[(size_t(y) * w + x) * 3 + 1];
            line[x].blue = img[(size_t(y) * w + x) * 3 + 2];
        }
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_DEFAULT);
    FreeImage_Unload(bmp);
    return ok;
}

bool LoadFrames(const QString& root)
{
    QDir dir(root + "/focus");
    const QStringList names = dir.entryList({"frame_*.tif"}, QDir::Files, QDir::Name);
    if (names.isEmpty() || !dir.exists("truth.tif"))
        return false;
    g_frames.dir = dir.absolutePath();
    for (const QString& n : names) {
        std::vector<unsigned short> img;
        int w = 0, h = 0;
        if (!LoadRGB48(dir.absoluteFilePath(n), img, w, h))
            return false;
        if (g_frames.images.empty()) {
            g_frames.w = w;
            g_frames.h = h;
        } else if (w != g_frames.w || h != g_frames.h) {
            return false;
        }
        g_frames.images.push_back(std::move(img));
        g_frames.paths << dir.absoluteFilePath(n);
    }
    return true;
}

std::unique_ptr<MP_Params> MakeParams(const Operator& op)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->loopstep = MP_GetLoopstep();
    p->lumr = 0.2125f;
    p->lumg = 0.7154f;
    p->lumb = 0.0721f;
    p->previewscalingfactor = 1.0f;
    p->kernel_exponent = 2.0f;
    p->unit_kernel_multiplier = 1.0f;
    p->cpu_loopstep_mulitplier = 17.5f;
    p->p[0][0] = 0.1f;      // radius 5
    p->p[1][0] = op.halo;
    p->p[2][0] = 0.5f;      // omega 1
    p->p[3][0] = 0.05f;     // contrast threshold
    p->p[4][0] = 0.1f;      // smoothing of the maps
    const int r = std::max(1, int(float(int(p->p[0][0] * 50.0f)) * p->unit_kernel_multiplier));
    MP_calcKernelWidths(r, p.get());
    return p;
}

// Maps, winner-take-all normalisation, smoothing and fusion in 64 stripes.
void FocusStack(const Operator& op, std::vector<unsigned short>& result)
{
    const int W = g_frames.w, H = g_frames.h, n = int(g_frames.images.size());
    auto p = MakeParams(op);
    std::vector<std::vector<unsigned short>> maps(n, std::vector<unsigned short>(size_t(W) * H));
    std::vector<std::vector<short>> manual(n, std::vector<short>(size_t(W) * H, 0));
    auto stack = std::make_unique<SExposureStack>();
    MP_InitExposureStack(stack.get());
    stack->iWidth = W;
    stack->iHeight = H;
    result.assign(size_t(W) * H * 3, 0);
    stack->pResult = result.data();
    for (int i = 0; i < n; ++i) {
        op.fn(W, H, g_frames.images[i].data(), maps[i].data(), 6, 2, p.get());
        stack->apImages[i] = g_frames.images[i].data();
        stack->apWeightMaps[i] = maps[i].data();
        stack->apManualWeightMaps[i] = manual[i].data();
    }
    MP_UI_SetFocusStackMode(1);
    for (int k = 1; k <= 64; ++k)
        MP_NormalizeWeightRows(stack.get(), MP_BandEnd(k - 1, H, 64), MP_BandEnd(k, H, 64), 0);
    const float radius = std::max(0.0f, std::floor(float(std::min(W, H)) * std::pow(p->p[4][0], 0.75f) * 0.48f - 1.0f)) * 0.2f;
    MP_Params blur;
    std::memset(&blur, 0, sizeof(blur));
    blur.p[0][0] = radius;
    blur.p[1][0] = std::max(1.0f, std::min(2.0f, radius));
    for (int i = 0; i < n; ++i)
        MP_calcPixelHDRlinBlurHorVer(W, H, maps[i].data(), maps[i].data(), 2, 2, &blur);
    MP_ResetFusionStatistics(stack.get());
    for (int k = 1; k <= 64; ++k)
        MP_FuseStackRows(stack.get(), MP_BandEnd(k - 1, H, 64), MP_BandEnd(k, H, 64));
}

QString Metrics(const QString& result)
{
    QProcess proc;
    proc.start("/usr/bin/python3", {"/work/shared/bench-data/metrics.py", "fidelity", result,
                                    g_frames.dir + "/truth.tif"});
    if (!proc.waitForFinished(120000))
        return "metrics timed out";
    return QString::fromUtf8(proc.readAllStandardOutput()).trimmed();
}

void QualityTable()
{
    const QString out = QDir::tempPath() + "/tarvo-bench-fusion";
    QDir().mkpath(out);
    std::printf("Focus stack of %d frames, %d x %d, %d threads\n", int(g_frames.images.size()),
                g_frames.w, g_frames.h, MP_GetThreadCount());
    for (const Operator& op : kOperators) {
        std::vector<unsigned short> result;
        QElapsedTimer t;
        t.start();
        FocusStack(op, result);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const QString path = out + "/tarvo_" + op.name + ".tif";
        SaveRGB48(path, result, g_frames.w, g_frames.h);
        std::printf("tarvo %-11s %9.1f ms  %s\n", op.name, ms, qPrintable(Metrics(path)));
        std::fflush(stdout);
    }
    const QString enfuse = QStandardPaths::findExecutable("enfuse");
    if (enfuse.isEmpty()) {
        std::printf("enfuse not installed (apt-get install -y enfuse): no peer row\n");
        return;
    }
    const QString path = out + "/enfuse.tif";
    QStringList args = {"--exposure-weight=0", "--saturation-weight=0", "--contrast-weight=1",
                        "--hard-mask", "--depth=16", "-o", path};
    args << g_frames.paths;
    QProcess proc;
    QElapsedTimer t;
    t.start();
    proc.start(enfuse, args);
    const bool ok = proc.waitForFinished(600000) && proc.exitCode() == 0;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!ok) {
        std::printf("enfuse failed: %s\n", proc.readAllStandardError().constData());
        return;
    }
    std::printf("enfuse %-10s %9.1f ms  %s\n", "contrast", ms, qPrintable(Metrics(path)));
}

// ---- Per-operator timing on one frame ------------------------------------------------------

void BM_MemcpyFrame(benchmark::State& state)
{
    const auto& src = g_frames.images[0];
    std::vector<unsigned short> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::ClobberMemory();
    }
}

void BM_WeightOperator(benchmark::State& state, const Operator* op)
{
    auto p = MakeParams(*op);
    std::vector<unsigned short> map(size_t(g_frames.w) * g_frames.h);
    for (auto _ : state) {
        op->fn(g_frames.w, g_frames.h, g_frames.images[0].data(), map.data(), 6, 2, p.get());
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    QString root = qEnvironmentVariable("TARVO_BENCH_DATA", "/tmp/bench-data/1mp");
    if (!LoadFrames(root)) {
        std::printf("No focus-stack data under %s/focus. Create it with\n"
                    "  /usr/bin/python3 /work/shared/bench-data/make_data.py --preset 1mp --out "
                    "/tmp/bench-data/1mp\n(or set TARVO_BENCH_DATA).\n",
                    qPrintable(root));
        return 0;
    }
    QualityTable();
    benchmark::RegisterBenchmark("BM_MemcpyFrame", BM_MemcpyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const Operator& op : kOperators)
        benchmark::RegisterBenchmark((std::string("BM_WeightOperator/") + op.name).c_str(),
                                     BM_WeightOperator, &op)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
