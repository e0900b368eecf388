// The grey16 mask toolkit on 24 megapixels: what the chain adds after every
// operator once a mask has run (mask blend plus the copy of the working
// image), normalise, minimum, show and the box blur of a map, on 1, 2, 4 and
// 8 threads, against single-threaded memcpys of the same bytes in the same run.
// Then MP_MT_BlurGrey16 at radius 2 and 10 on 1, 2, 4 and 8 threads against
// OpenCV blur (the same box sizes and passes, replicated border) on the same
// map timed in its process with as many threads (goal: at least as fast).
// The map is made here (no data files). Then every mask operator on the
// 24 MP photograph of the bench data, on 1 thread and all, against a
// single-threaded memcpy of the image (goal: the point masks within 4x at all
// threads), with the smoothing blur's share for the detail and colour masks.
// Exits 1 when a goal is missed, a blur fails or the peer is missing.
// Peer: /usr/bin/python3 with python3-opencv (scripts/bench-deps).
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/masks/mp_mask_drivers.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kW = 6000, kH = 4000;  // 24 MP
constexpr double kMP = 24.0;

std::vector<unsigned short>& MaskBenchBuffer(int which, int channels)
{
    static std::vector<unsigned short> v[3][4];
    auto& b = v[which][channels];
    if (b.empty()) {
        b.resize(size_t(kW) * kH * size_t(channels));
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned short>((i * 2654435761u + unsigned(which) * 977u) >> 16);
    }
    return b;
}

void SetMaskBenchRate(benchmark::State& state)
{
    state.counters["MP/s"] = benchmark::Counter(kMP * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Memcpy_RGB48(benchmark::State& state)
{
    auto& a = MaskBenchBuffer(0, 3);
    auto& b = MaskBenchBuffer(1, 3);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

void BM_Memcpy_Grey16(benchmark::State& state)
{
    auto& a = MaskBenchBuffer(0, 1);
    auto& b = MaskBenchBuffer(1, 1);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

// Argument: threads.
void BM_ChainBlendAndCopy(benchmark::State& state)
{
    MP_InitThreadCount(int(state.range(0)));
    auto& pipe = MaskBenchBuffer(0, 3);
    auto& work = MaskBenchBuffer(1, 3);
    auto& mask = MaskBenchBuffer(0, 1);
    for (auto _ : state) {
        MP_MT_BlendRGB48ByGrey16Mask(kW, kH, pipe.data(), work.data(), mask.data());
        MP_MT_CopyRGB48(work.data(), pipe.data(), kW, kH);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

void BM_Normalize(benchmark::State& state)
{
    MP_InitThreadCount(int(state.range(0)));
    auto& map = MaskBenchBuffer(2, 1);
    for (auto _ : state) {
        MP_MT_NormalizeGrey16(map.data(), kW, kH, nullptr);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

void BM_CombineMin(benchmark::State& state)
{
    MP_InitThreadCount(int(state.range(0)));
    auto& acc = MaskBenchBuffer(2, 1);
    auto& map = MaskBenchBuffer(1, 1);
    for (auto _ : state) {
        MP_MT_CombineGrey16Min(acc.data(), map.data(), kW, kH, nullptr);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

void BM_Show(benchmark::State& state)
{
    MP_InitThreadCount(int(state.range(0)));
    auto& rgb = MaskBenchBuffer(2, 3);
    auto& mask = MaskBenchBuffer(1, 1);
    for (auto _ : state) {
        MP_MT_ShowGrey16MaskOnRGB48(rgb.data(), mask.data(), kW, kH, 4096, nullptr);
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

// Arguments: threads, radius.
void BM_BlurGrey16(benchmark::State& state)
{
    MP_InitThreadCount(int(state.range(0)));
    auto& map = MaskBenchBuffer(2, 1);
    for (auto _ : state) {
        MP_MT_BlurGrey16(map.data(), kW, kH, float(state.range(1)));
        benchmark::ClobberMemory();
    }
    SetMaskBenchRate(state);
}

void MaskBenchThreads(benchmark::internal::Benchmark* b)
{
    for (int t : {1, 2, 4, 8})
        b->Arg(t);
}

void MaskBenchBlurArgs(benchmark::internal::Benchmark* b)
{
    for (int t : {1, 2, 4, 8})
        for (int r : {2, 10})
            b->Args({t, r});
}

// OpenCV blur (box, replicated border) of the raw 16-bit map, one pass per
// box size in the comma list, best of 3 in the process.
const char* const kOpenCVBoxScript = R"(
import sys, time, json, cv2, numpy as np
path, w, h, ksizes, threads = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), [int(k) for k in sys.argv[4].split(',')], int(sys.argv[5])
cv2.setNumThreads(threads)
img = np.fromfile(path, dtype=np.uint16).reshape(h, w)
best = 1e30
for _ in range(3):
    t = time.perf_counter()
    out = img
    for k in ksizes:
        out = cv2.blur(out, (k, k), borderType=cv2.BORDER_REPLICATE)
    best = min(best, (time.perf_counter() - t) * 1000.0)
print(json.dumps({"ms": best}))
)";

// The box sizes of MP_MT_BlurGrey16: one pass up to radius 1, else two; the
// first pass takes ceil(r / passes), the next the rest, each at most w - 1.
std::vector<int> MaskBlurBoxSizes(int radius, int width)
{
    const int passes = radius <= 1 ? 1 : 2;
    const int q = (radius + passes - 1) / passes;
    std::vector<int> sizes;
    for (int k = 0, rest = radius; k < passes && rest > 0; ++k) {
        const int r = std::min(q, rest);
        rest -= r;
        sizes.push_back(2 * std::min(r, width - 1) + 1);
    }
    return sizes;
}

// MP_MT_BlurGrey16 against OpenCV blur on a copy of `map`; false when a goal
// is missed, a blur fails or the peer is missing.
bool CompareMaskBlurWithOpenCV(const std::vector<unsigned short>& map)
{
    const QString python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    const QString dir = QDir::tempPath() + "/tarvo-bench-masks";
    QDir().mkpath(dir);
    QFile raw(dir + "/map.u16"), script(dir + "/box.py");
    if (python.isEmpty() || !raw.open(QIODevice::WriteOnly) || !script.open(QIODevice::WriteOnly)) {
        std::printf("no /usr/bin/python3 or no temporary folder: OpenCV goal not judged\n");
        return false;
    }
    raw.write(reinterpret_cast<const char*>(map.data()), qint64(map.size() * 2));
    raw.close();
    script.write(kOpenCVBoxScript);
    script.close();

    bool ok = true;
    std::vector<unsigned short> work(map.size());
    std::printf("\nMP_MT_BlurGrey16 against OpenCV blur on the %d x %d map (best of 3)\n", kW, kH);
    std::printf("%-8s %-7s %-12s %10s %10s %8s\n", "threads", "radius", "boxes", "ours ms", "OpenCV ms", "ratio");
    for (int threads : {1, 2, 4, 8}) {
        MP_InitThreadCount(threads);
        for (int radius : {2, 10}) {
            double ours = 1e30;
            for (int i = 0; i < 3; ++i) {
                std::copy(map.begin(), map.end(), work.begin());
                QElapsedTimer t;
                t.start();
                const int rc = MP_MT_BlurGrey16(work.data(), kW, kH, float(radius));
                ours = std::min(ours, double(t.nsecsElapsed()) / 1e6);
                if (rc != MP_SUCCESS) {
                    std::printf("MP_MT_BlurGrey16 returned %d\n", rc);
                    ok = false;
                }
            }
            QStringList boxes;
            for (int k : MaskBlurBoxSizes(radius, kW))
                boxes << QString::number(k);
            QString out;
            const double run = RunProgram(python,
                                          {dir + "/box.py", dir + "/map.u16", QString::number(kW), QString::number(kH),
                                           boxes.join(','), QString::number(threads)},
                                          threads, &out);
            if (run < 0.0) {
                std::printf("OpenCV (python3-opencv) not available: goal not judged\n");
                return false;
            }
            const double cvMs =
                QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object().value("ms").toDouble(-1.0);
            const bool met = cvMs > 0.0 && ours <= cvMs;
            ok = ok && met;
            std::printf("%-8d %-7d %-12s %10.1f %10.1f %8.2f%s\n", threads, radius, qPrintable(boxes.join(',')), ours,
                        cvMs, cvMs > 0.0 ? ours / cvMs : 0.0, met ? "" : "  (missed)");
        }
    }
    std::printf("Goal (MP_MT_BlurGrey16 at least as fast as OpenCV blur): %s\n", ok ? "met" : "MISSED");
    return ok;
}

// One mask operator of the photo table: its rows at the defaults of its
// catalogue entry, with or without smoothing, and whether it is a point mask.
struct SMaskDriverBench
{
    const char* label;
    MP_KernelDriverFn* fn;
    int smoothingRow;  // -1: none
    bool point;
};

const SMaskDriverBench kMaskDriverBenches[] = {
    {"Details", MP_calcPixelMaskDetail, 1, false},        {"NonDetails", MP_calcPixelMaskNonDetail, 1, false},
    {"Luminanz", MP_calcPixelMaskLuminance, 1, true},     {"Saettigung", MP_calcPixelMaskSaturation, 1, true},
    {"Farbton", MP_calcPixelMaskColor, 1, true},          {"Lichter", MP_calcPixelMaskHighlights, 1, true},
    {"Mitteltoene", MP_calcPixelMaskMidtones, 1, true},   {"Schatten", MP_calcPixelMaskShadows, 1, true},
    {"Rot", MP_calcPixelMaskChannelR, 1, true},           {"MinMax", MP_calcPixelMaskMinMax, 2, true},
    {"Gradation", MP_calcPixelMaskGradation, 0, true},    {"Verlauf", MP_calcPixelMaskGradient, -1, true},
    {"Vignette", MP_calcPixelMaskVignette, -1, true},     {"ExpVignette", MP_calcPixelMaskExpVignette, -1, true},
    {"Hauttoene", MP_calcPixelMaskSkin, 1, false},        {"Himmelsfarben", MP_calcPixelMaskSky, 1, false},
    {"Gruen", MP_calcPixelMaskGrass, 1, false},
};

void MaskDriverBenchRows(MP_Params* p, const SMaskDriverBench& b, float smoothing)
{
    for (int r = 0; r < 6; ++r)
        p->p[r][0] = 0.5f;
    p->p[3][1] = 0.5f;  // positions and horizon
    p->p[4][1] = 0.5f;
    if (b.fn == MP_calcPixelMaskGradient) {
        const float line[4] = {0.1f, 0.5f, 0.9f, 0.5f};
        std::copy(line, line + 4, p->p[3]);
    }
    if (b.fn == MP_calcPixelMaskGradation)
        for (int i = 0; i < 6; ++i) {
            p->p[4][2 * i] = 0.2f * float(i);
            p->p[4][2 * i + 1] = 0.2f * float(i);
        }
    // Invert and show off.
    const bool shape = b.smoothingRow < 0;
    const bool colour = b.fn == MP_calcPixelMaskSkin || b.fn == MP_calcPixelMaskSky || b.fn == MP_calcPixelMaskGrass;
    if (shape) {
        p->p[1][0] = b.fn == MP_calcPixelMaskExpVignette ? 0.5f : 0.0f;
        p->p[2][0] = 0.0f;
        if (b.fn == MP_calcPixelMaskExpVignette)
            p->p[3][0] = 0.0f;
    } else if (colour) {
        p->p[2][0] = 0.0f;
        p->p[3][0] = 0.0f;
    } else if (b.fn == MP_calcPixelMaskMinMax) {
        p->p[0][0] = 0.3f;
        p->p[1][0] = 0.7f;
        p->p[4][0] = 0.0f;
        p->p[5][0] = 0.0f;
    } else if (b.fn == MP_calcPixelMaskGradation) {
        p->p[1][0] = 0.5f;
        p->p[2][0] = 0.0f;
        p->p[3][0] = 0.0f;
    } else {
        p->p[3][0] = 0.0f;
        p->p[4][0] = 0.0f;
    }
    if (b.smoothingRow >= 0)
        p->p[b.smoothingRow][0] = smoothing;
}

// Best of 3 runs of one mask on fresh buffers, in ms.
double TimeMaskDriver(const SMaskDriverBench& b, float smoothing, std::vector<unsigned short>& img, int w, int h,
                      bool* failed)
{
    return benchimages::BestMs(3, [&] {
        MP_Params p{};
        MP_InitParams(&p, w, h, w, h);
        MaskDriverBenchRows(&p, b, smoothing);
        MP_AllocPipelineBuffers(w, h, 1);
        QElapsedTimer t;
        t.start();
        const int rc = b.fn(w, h, img.data(), img.data(), 6, 6, &p);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (rc != MP_SUCCESS) {
            std::printf("%s returned %d\n", b.label, rc);
            *failed = true;
        }
        return ms;
    });
}

// Every mask on the photograph; false when a goal is missed or a mask fails.
// Without the photograph nothing is judged.
bool CompareMaskDriversWithMemcpy()
{
    benchimages::Image img, copy;
    int w = 0, h = 0;
    if (!benchimages::LoadBenchPhoto(img, w, h))
        return true;
    copy.resize(img.size());
    const double copyMs = benchimages::MemcpyMs(img, copy, 5);
    const int all = QThread::idealThreadCount();
    std::printf("\nMask operators on the photograph %d x %d; single-threaded memcpy %.1f ms\n", w, h, copyMs);
    std::printf("%-14s %10s %10s %8s %14s\n", "mask", "1 thr ms", "all ms", "x copy", "blur share");
    bool ok = true, failed = false;
    for (const SMaskDriverBench& b : kMaskDriverBenches) {
        if (!benchimages::BenchCaseSelected(b.label))
            continue;
        MP_InitThreadCount(1);
        const double one = TimeMaskDriver(b, 0.0f, img, w, h, &failed);
        MP_InitThreadCount(all);
        const double many = TimeMaskDriver(b, 0.0f, img, w, h, &failed);
        QString share = "-";
        if (!b.point && b.smoothingRow >= 0) {
            // The default smoothing (0.10: 5 px) against none.
            const double smooth = TimeMaskDriver(b, 0.1f, img, w, h, &failed);
            share = QString("%1 %").arg(100.0 * std::max(0.0, smooth - many) / smooth, 0, 'f', 0);
        }
        const double ratio = many / copyMs;
        const bool met = !b.point || ratio <= 4.0;
        ok = ok && met;
        std::printf("%-14s %10.1f %10.1f %8.2f %14s%s\n", b.label, one, many, ratio, qPrintable(share),
                    met ? "" : "  (missed)");
    }
    MP_FreePipelineBuffers(1);
    std::printf("Goal (point masks within 4x a single-threaded memcpy at %d threads): %s\n", all,
                ok && !failed ? "met" : "MISSED");
    return ok && !failed;
}

} // namespace

BENCHMARK(BM_Memcpy_RGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainBlendAndCopy)->Apply(MaskBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memcpy_Grey16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Normalize)->Apply(MaskBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CombineMin)->Apply(MaskBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Show)->Apply(MaskBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurGrey16)->Apply(MaskBenchBlurArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    for (int which : {0, 1, 2}) {  // create and touch every buffer before timing
        MaskBenchBuffer(which, 1);
        MaskBenchBuffer(which, 3);
    }
    const std::vector<unsigned short> blurMap = MaskBenchBuffer(2, 1);  // before the runs change it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool blurOk = CompareMaskBlurWithOpenCV(blurMap);
    const bool ok = CompareMaskDriversWithMemcpy() && blurOk;
    std::printf("\nGoals: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
