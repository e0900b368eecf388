// Local tone mapping on the benchmark photograph (24 MP), in one run:
//  - every member at its defaults through the dispatcher, beside a
//    single-threaded memcpy of the image;
//  - "Tonemapping Fattal" at r = 1, 16, 62 and 250 (ns per 16-bit sample);
//  - "Tonemapping Fattal" at catalogue defaults (r = 250) files to files
//    (16-bit TIFF in, 16-bit TIFF out) beside luminance-hdr-cli --tmo fattal,
//    reinhard05 and mantiuk06 on a float copy of the same image, with the
//    same thread count; the spread of log2 luminance (5th to 95th percentile,
//    in stops) of every result beside the source's.
// Goal: our Fattal files to files at least as fast as luminance-hdr-cli's
// fattal. Exits 1 when the data is missing, the peer cannot run or the goal
// is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peer: apt-get install luminance-hdr. Google Benchmark then times the radius
// sweep and the memcpy again.
#include "bench/bench_images.h"
#include "engine/imaging/mp_freeimage.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchimages::Image;
using benchimages::LoadRGB48;
using benchimages::SaveRGB48;

Image g_src;
int g_w = 0, g_h = 0;

const char* const kMembers[] = {"MP_calcPixelTMmeandiff", "MP_calcPixelTMmeanlog",   "MP_calcPixelTMmeanlin",
                                "MP_calcPixelTMmeanexp",  "MP_calcPixelTMfattal",    "MP_calcPixelTMintense",
                                "MP_calcPixelTMgradlum",  "MP_calcPixelTMconstgradlum", "MP_calcPixelTMsigmoid",
                                "MP_calcPixelTMlummeangrad"};

// The record as the pipeline fills it for a tone-mapping operator at the
// catalogue's defaults of "Tonemapping Fattal", full quality (kernel-size
// multiplier 1), radius fraction p0.
std::unique_ptr<MP_Params> MakeParams(const char* name, float p0)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    p->p[0][0] = p0;
    p->p[1][0] = 0.65f;
    p->p[2][0] = 0.25f;
    p->p[3][0] = 0.5f;
    p->p[4][0] = 0.0f;
    for (int i = 0; i < 6; ++i) {
        p->p[5][2 * i] = 0.2f * float(i);
        p->p[5][2 * i + 1] = 1.0f;
    }
    p->p[6][1] = 100.0f;
    p->unit_kernel_multiplier = 1.0f;
    p->cpu_loopstep_mulitplier = MP_GetKernelLoopstepFactor(name) * MP_GetSampleRate() * 17.5f;
    p->gpu_loopstep_mulitplier = p->cpu_loopstep_mulitplier;
    p->tmedgeprotectexp = MP_GetTMEdgeProtectExp();
    p->tmedgeprotectmul = MP_GetTMEdgeProtectMul();
    const int a = int(float(MP_GetKernelRadius(name, p.get())) * p->unit_kernel_multiplier);
    MP_calcKernelWidths(std::max(1, a), p.get());
    return p;
}

double RunMs(const char* name, float p0, Image& dst)
{
    auto p = MakeParams(name, p0);
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1, 0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", name, rc);
    return ms;
}

double MemcpyMs(Image& dst)
{
    return benchimages::MemcpyMs(g_src, dst);
}

double NsPerSample(double ms)
{
    return ms * 1e6 / double(g_src.size());
}

// ---- Files ----------------------------------------------------------------------------------

bool SaveFloatCopy(const QString& path)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGBF, g_w, g_h);
    if (!bmp)
        return false;
    MP_MT_ConvertRGB48ToFIBitmapRGBF(g_w, g_h, bmp, g_src.data());
    const bool ok = FreeImage_Save(FIF_EXR, bmp, QFile::encodeName(path).constData(), EXR_FLOAT | EXR_NONE);
    FreeImage_Unload(bmp);
    return ok;
}

// Spread of log2 luminance (Rec. 709 weights), 5th to 95th percentile, in stops.
double LogSpread(const Image& img)
{
    std::vector<float> l;
    l.reserve(img.size() / 3);
    for (size_t i = 0; i + 2 < img.size(); i += 3) {
        const float y = (0.2126f * img[i] + 0.7152f * img[i + 1] + 0.0722f * img[i + 2]) / 65535.0f;
        l.push_back(std::log2(y + 1.0f / 65536.0f));
    }
    if (l.empty())
        return 0.0;
    const size_t a = l.size() / 20, b = l.size() * 19 / 20;
    std::nth_element(l.begin(), l.begin() + a, l.end());
    const float lo = l[a];
    std::nth_element(l.begin(), l.begin() + b, l.end());
    return double(l[b] - lo);
}

// ---- Google Benchmark ------------------------------------------------------------------------

void BM_Fattal(benchmark::State& state)
{
    Image dst(g_src.size());
    const float p0 = float(state.range(0)) / 500.0f;
    for (auto _ : state) {
        const double ms = RunMs("MP_calcPixelTMfattal", p0, dst);
        state.SetIterationTime(ms / 1000.0);
    }
    benchimages::CountNsPerSample(state, g_src.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    const int threads = MP_GetThreadCount();
    std::printf("Image %d x %d (%.1f MP), %d threads\n\n", g_w, g_h, g_w * double(g_h) / 1e6, threads);

    Image dst(g_src.size());
    std::printf("%-28s %10s %10s %12s %10s\n", "member (defaults, r 250)", "ms", "memcpy ms", "ns/sample", "x memcpy");
    for (const char* name : kMembers) {
        const double ms = RunMs(name, 0.5f, dst);
        const double copy = MemcpyMs(dst);
        std::printf("%-28s %10.1f %10.2f %12.3f %10.1f\n", name + 12, ms, copy, NsPerSample(ms), ms / copy);
    }

    std::printf("\n%-28s %10s %12s %10s\n", "TMfattal radius", "ms", "ns/sample", "x memcpy");
    for (int r : {1, 16, 62, 250}) {
        const double ms = RunMs("MP_calcPixelTMfattal", float(r) / 500.0f, dst);
        const double copy = MemcpyMs(dst);
        std::printf("r = %-24d %10.1f %12.3f %10.1f\n", r, ms, NsPerSample(ms), ms / copy);
    }

    // Files to files.
    const QString work = QDir::tempPath() + "/tarvo-bench-tm";
    QDir().mkpath(work);
    QElapsedTimer t;
    t.start();
    Image in;
    int w = 0, h = 0;
    LoadRGB48(input, in, w, h);
    {
        auto p = MakeParams("MP_calcPixelTMfattal", 0.5f);
        Image out(in.size());
        MP_ExecuteKernelCPU("MP_calcPixelTMfattal", w, h, in.data(), out.data(), 6, 6, p.get(), -1, 0.0f, 1.0f);
        SaveRGB48(work + "/tarvo_fattal.tif", out, w, h);
    }
    const double oursMs = double(t.nsecsElapsed()) / 1e6;
    Image result;
    LoadRGB48(work + "/tarvo_fattal.tif", result, w, h);
    std::printf("\n%-28s %10s %14s\n", "files to files", "ms", "log2 spread");
    std::printf("%-28s %10s %14.2f\n", "source", "", LogSpread(g_src));
    std::printf("%-28s %10.0f %14.2f\n", "tarvo TMfattal r 250", oursMs, LogSpread(result));

    const QString peer = QStandardPaths::findExecutable("luminance-hdr-cli");
    const QString floatCopy = work + "/source.exr";
    if (peer.isEmpty() || !SaveFloatCopy(floatCopy)) {
        std::printf("luminance-hdr-cli not found (apt-get install luminance-hdr): no peer, goal not judged\n");
        return 1;
    }
    double peerFattal = -1.0;
    for (const char* tmo : {"fattal", "reinhard05", "mantiuk06"}) {
        const QString out = work + "/lhdr_" + tmo + ".tif";
        QFile::remove(out);
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("OMP_NUM_THREADS", QString::number(threads));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        proc.setProcessEnvironment(env);
        proc.setProcessChannelMode(QProcess::MergedChannels);
        t.restart();
        proc.start(peer, {"-l", floatCopy, "--tmo", tmo, "--ldrTiff", "16b", "--ldrTiffDeflate", "false", "-o", out});
        const bool done = proc.waitForFinished(600000);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        Image peerImg;
        int pw = 0, ph = 0;
        if (!done || proc.exitCode() != 0 || !LoadRGB48(out, peerImg, pw, ph)) {
            std::printf("luminance-hdr-cli --tmo %s did not run headless (exit %d):\n%s\n", tmo, proc.exitCode(),
                        proc.readAll().right(600).constData());
            return 1;
        }
        std::printf("%-28s %10.0f %14.2f\n", (std::string("luminance-hdr-cli ") + tmo).c_str(), ms,
                    LogSpread(peerImg));
        if (std::string(tmo) == "fattal")
            peerFattal = ms;
    }
    const bool goal = oursMs <= peerFattal;
    std::printf("\nGoal (Fattal files to files at least as fast as luminance-hdr-cli fattal): %s (%.2fx)\n\n",
                goal ? "met" : "MISSED", peerFattal / oursMs);

    for (int r : {1, 16, 62, 250})
        benchmark::RegisterBenchmark("BM_Fattal", BM_Fattal)->Arg(r)->UseManualTime()->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return goal ? 0 : 1;
}
