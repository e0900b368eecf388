// Gradation and colour operators on the benchmark photograph (24 MP), in one run:
//  - GradationLagrange, ColorGradation, Negative, GammaColor, ColorBalance and
//    ColorExchange at their defaults (direct task) through the dispatcher, each
//    beside a single-threaded memcpy of the image;
//  - the peers on the same TIFF with the same thread count: vips maplut (a curve
//    as a 65536-entry look-up table) beside the curves, vips recomb (a 3 x 3
//    mixer) beside the channel mixer, ImageMagick -negate beside the negative and
//    -sigmoidal-contrast beside the channel gamma. A peer's work is its run less
//    its own plain copy of the file (vips copy, convert in out), which reads and
//    writes the same; vips maplut and recomb, whose file runs hide the operation
//    inside the copy, are instead driven buffer to buffer on our own pixels
//    through the vips library (bench_vips_memory.h) when it loads;
//  - each operator files to files (FreeImage reading, the operator, writing an
//    uncompressed 16-bit TIFF), reported apart, beside the peers' whole runs.
// Goals, at default parameters: every operator within 3x the memcpy floor, and
// its time in memory at most each peer's work. Exits 1 when the data or a peer
// is missing or a goal misses.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peers: apt-get install libvips-tools imagemagick. Every row is the fastest of
// TARVO_BENCH_REPEAT runs (default 5), for the peers as for ours, because the
// machine may be shared. Google Benchmark then times the operators and the
// memcpy again.
#include "bench/bench_images.h"
#include "bench/bench_vips_memory.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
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

int Repeats()
{
    return std::max(1, qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT") > 0
                           ? qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT")
                           : 5);
}

// Six points of the identity curve at x = 0, 0.2 .. 1.
void IdentityCurve(MP_Params* p, int row)
{
    for (int i = 0; i < 6; ++i)
        p->p[row][2 * i] = p->p[row][2 * i + 1] = 0.2f * float(i);
}

struct Operator
{
    const char* name;
    int layerRow;    // layer-effect control: method 0, opacity 100 %
    int curveRows;   // rows 0 .. curveRows - 1 hold identity curves
    int sliderRows;  // rows 0 .. sliderRows - 1 hold the slider value
    float slider;
    std::vector<const char*> peers;  // keys of kPeers
};

const Operator kOperators[] = {
    {"MP_calcPixelGradationLagrange", 1, 1, 0, 0.0f, {"maplut"}},
    {"MP_calcPixelColorGradation", 3, 3, 0, 0.0f, {"maplut"}},
    {"MP_calcPixelNegative", 0, 0, 0, 0.0f, {"negate"}},
    {"MP_calcPixelGammaColor", 3, 0, 3, 0.5f, {"maplut", "sigmoidal"}},
    {"MP_calcPixelColorBalance", 3, 0, 3, 0.5f, {"maplut"}},
    {"MP_calcPixelColorExchange", 3, 0, 3, 0.0f, {"recomb"}},
};

// The record as the pipeline fills it for the operator at its defaults.
std::unique_ptr<MP_Params> MakeParams(const Operator& op, int w, int h)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), w, h, w, h);
    for (int r = 0; r < op.curveRows; ++r)
        IdentityCurve(p.get(), r);
    for (int r = 0; r < op.sliderRows; ++r)
        p->p[r][0] = op.slider;
    p->p[op.layerRow][0] = 0.0f;
    p->p[op.layerRow][1] = 100.0f;
    return p;
}

double RunMs(const Operator& op, int w, int h, Image& src, Image& dst)
{
    auto p = MakeParams(op, w, h);
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(op.name, w, h, src.data(), dst.data(), 6, 6, p.get(), -1, 0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", op.name, rc);
    return ms;
}

double MemcpyMs(Image& dst)
{
    return benchimages::MemcpyMs(g_src, dst);
}

// Fastest of the repeats.
template <class F>
double Fastest(F f)
{
    double best = -1.0;
    for (int i = 0; i < Repeats(); ++i) {
        const double ms = f();
        if (ms < 0.0)
            return -1.0;
        best = best < 0.0 ? ms : std::min(best, ms);
    }
    return best;
}

// ---- Files to files ---------------------------------------------------------------------------

struct Phases
{
    double read = 0.0, op = 0.0, write = 0.0;
    double Total() const { return read + op + write; }
};

Phases OursFiles(const Operator& op, const QString& in, const QString& out)
{
    Phases ph;
    QElapsedTimer t;
    t.start();
    Image src;
    int w = 0, h = 0;
    if (!LoadRGB48(in, src, w, h))
        return {-1.0, 0.0, 0.0};
    ph.read = double(t.nsecsElapsed()) / 1e6;
    Image dst(src.size());
    ph.op = RunMs(op, w, h, src, dst);
    t.restart();
    if (!SaveRGB48(out, dst, w, h))
        return {-1.0, 0.0, 0.0};
    ph.write = double(t.nsecsElapsed()) / 1e6;
    return ph;
}

struct Peer
{
    const char* key;
    const char* label;
    bool vips;
    QStringList args;  // %IN, %OUT, %LUT, %MAT replaced
};

QString g_vips, g_convert, g_work;
int g_threads = 1;

QStringList Args(QStringList args, const QString& in, const QString& out)
{
    for (QString& a : args)
        a.replace("%IN", in).replace("%OUT", out).replace("%LUT", g_work + "/lut.tif")
            .replace("%MAT", g_work + "/mixer.mat").replace("%T", QString::number(g_threads));
    return args;
}

// One run of a peer; ms < 0 when it failed.
double PeerMs(const Peer& peer, const QString& in, const QString& out)
{
    QFile::remove(out);
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VIPS_CONCURRENCY", QString::number(g_threads));
    env.insert("OMP_NUM_THREADS", QString::number(g_threads));
    env.insert("MAGICK_THREAD_LIMIT", QString::number(g_threads));
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    proc.start(peer.vips ? g_vips : g_convert, Args(peer.args, in, out));
    const bool ok = proc.waitForFinished(600000) && proc.exitStatus() == QProcess::NormalExit &&
                    proc.exitCode() == 0 && QFileInfo(out).size() > 0;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!ok) {
        std::printf("%s failed: %s\n", peer.label, proc.readAll().right(600).constData());
        return -1.0;
    }
    return ms;
}

const Peer kPeers[] = {
    {"vcopy", "vips copy", true, {"copy", "%IN", "%OUT"}},
    {"maplut", "vips maplut", true, {"maplut", "%IN", "%OUT", "%LUT"}},
    {"recomb", "vips recomb", true, {"recomb", "%IN", "%OUT", "%MAT"}},
    {"icopy", "convert (copy)", false, {"-limit", "thread", "%T", "%IN", "%OUT"}},
    {"negate", "convert -negate", false, {"-limit", "thread", "%T", "%IN", "-negate", "%OUT"}},
    {"sigmoidal", "convert -sigmoidal-contrast", false,
     {"-limit", "thread", "%T", "%IN", "-sigmoidal-contrast", "3x50%", "%OUT"}},
};

const Peer* FindPeer(const char* key)
{
    for (const Peer& p : kPeers)
        if (std::strcmp(p.key, key) == 0)
            return &p;
    return nullptr;
}

// The peers' inputs: a 16-bit curve of 65536 entries (a gamma of 0.8) and a
// mixer that moves a fifth of red and green into each other.
bool WritePeerInputs()
{
    FIBITMAP* lut = FreeImage_AllocateT(FIT_UINT16, 65536, 1);
    if (!lut)
        return false;
    auto* v = reinterpret_cast<unsigned short*>(FreeImage_GetScanLine(lut, 0));
    for (int i = 0; i < 65536; ++i)
        v[i] = static_cast<unsigned short>(std::lround(std::pow(i / 65535.0, 0.8) * 65535.0));
    const bool ok = FreeImage_Save(FIF_TIFF, lut, QFile::encodeName(g_work + "/lut.tif").constData(), TIFF_NONE);
    FreeImage_Unload(lut);
    QFile mat(g_work + "/mixer.mat");
    return ok && mat.open(QIODevice::WriteOnly) &&
           mat.write("3 3 1 0\n0.8 0.2 0\n0.2 0.8 0\n0 0 1\n") > 0;
}

// ---- Google Benchmark ------------------------------------------------------------------------

void BM_Operator(benchmark::State& state)
{
    const Operator& op = kOperators[state.range(0)];
    Image src = g_src, dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(op, g_w, g_h, src, dst) / 1000.0);
    state.SetLabel(op.name + 12);
    benchimages::CountNsPerSample(state, g_src.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    g_threads = MP_GetThreadCount();
    std::printf("Image %d x %d (%.1f MP), %d threads, fastest of %d runs per row\n\n", g_w, g_h,
                g_w * double(g_h) / 1e6, g_threads, Repeats());

    bool goals = true;
    std::printf("%-18s %9s %10s %10s %9s  %s\n", "in memory", "ms", "memcpy ms", "ns/sample", "x memcpy",
                "goal <= 3x");
    Image src = g_src, dst(g_src.size());
    std::vector<double> opMs;
    for (const Operator& op : kOperators) {
        const double ms = Fastest([&] { return RunMs(op, g_w, g_h, src, dst); });
        const double copy = Fastest([&] { return MemcpyMs(dst); });
        const bool met = ms <= 3.0 * copy;
        goals = goals && met;
        opMs.push_back(ms);
        std::printf("%-18s %9.1f %10.1f %10.3f %9.2f  %s\n", op.name + 12, ms, copy, ms * 1e6 / double(g_src.size()),
                    ms / copy, met ? "met" : "MISSED");
    }

    // Files to files.
    QTemporaryDir tmp(QDir::tempPath() + "/tarvo-bench-gradation-XXXXXX");
    g_work = tmp.path();
    g_vips = QStandardPaths::findExecutable("vips");
    g_convert = QStandardPaths::findExecutable("convert-im6.q16");
    if (g_convert.isEmpty())
        g_convert = QStandardPaths::findExecutable("magick");
    if (g_vips.isEmpty() || g_convert.isEmpty() || !tmp.isValid() || !WritePeerInputs()) {
        std::printf("\nvips or ImageMagick not found (apt-get install libvips-tools imagemagick): "
                    "no peers, goals not judged\n");
        return 1;
    }
    const QString out = g_work + "/out.tif";
    std::printf("\n%-28s %9s %9s\n", "peer (same TIFF)", "run ms", "work ms");
    std::vector<double> peerMs(std::size(kPeers), -1.0);
    for (size_t k = 0; k < std::size(kPeers); ++k) {
        peerMs[k] = Fastest([&] { return PeerMs(kPeers[k], input, out); });
        if (peerMs[k] < 0.0)
            return 1;
    }
    // Work: the run less the same tool's plain copy; for vips maplut and recomb
    // the operation buffer to buffer on our own pixels, where the library loads
    // (its file runs stream the operation inside the copy).
    std::vector<double> memoryMs(std::size(kPeers), -1.0);
    if (benchvips::Available()) {
        std::vector<unsigned short> lut(65536);
        for (int i = 0; i < 65536; ++i)
            lut[size_t(i)] = static_cast<unsigned short>(std::lround(std::pow(i / 65535.0, 0.8) * 65535.0));
        const double mixer[9] = {0.8, 0.2, 0, 0.2, 0.8, 0, 0, 0, 1};
        memoryMs[size_t(FindPeer("maplut") - kPeers)] =
            benchvips::MaplutMs(g_src, g_w, g_h, lut, g_threads, Repeats());
        memoryMs[size_t(FindPeer("recomb") - kPeers)] =
            benchvips::RecombMs(g_src, g_w, g_h, mixer, g_threads, Repeats());
    } else {
        std::printf("libvips.so.42 not loadable: vips work measured from its file runs\n");
    }
    auto work = [&](const Peer& peer) {
        const size_t k = size_t(&peer - kPeers);
        if (memoryMs[k] >= 0.0)
            return memoryMs[k];
        return peerMs[k] - peerMs[size_t(FindPeer(peer.vips ? "vcopy" : "icopy") - kPeers)];
    };
    for (const Peer& peer : kPeers)
        std::printf("%-28s %9.0f %9.1f%s\n", peer.label, peerMs[size_t(&peer - kPeers)], work(peer),
                    memoryMs[size_t(&peer - kPeers)] >= 0.0 ? "  (in memory)" : "");

    std::printf("\n%-18s %9s %9s %9s %9s  %s\n", "files to files", "read ms", "op ms", "write ms", "total ms",
                "goal: op in memory <= peer's work");
    for (size_t o = 0; o < std::size(kOperators); ++o) {
        const Operator& op = kOperators[o];
        Phases best;
        for (int i = 0; i < Repeats(); ++i) {
            const Phases ph = OursFiles(op, input, out);
            if (ph.read < 0.0) {
                std::printf("%s: reading or writing failed\n", op.name);
                return 1;
            }
            if (i == 0 || ph.Total() < best.Total())
                best = ph;
        }
        std::printf("%-18s %9.0f %9.1f %9.0f %9.0f ", op.name + 12, best.read, best.op, best.write, best.Total());
        for (const char* key : op.peers) {
            const Peer& peer = *FindPeer(key);
            const bool met = opMs[o] <= work(peer);
            goals = goals && met;
            std::printf(" %s %.1fx %s;", peer.label, work(peer) / opMs[o], met ? "met" : "MISSED");
        }
        std::printf("\n");
    }
    std::printf("\nGoals (within 3x memcpy; in memory at most each peer's work): %s\n\n", goals ? "met" : "MISSED");

    for (int i = 0; i < int(std::size(kOperators)); ++i)
        benchmark::RegisterBenchmark("BM_Operator", BM_Operator)->Arg(i)->UseManualTime()->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return goals ? 0 : 1;
}
