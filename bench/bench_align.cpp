// Alignment passes: a quality and speed check on frames with known motion
// (bench-data align/ set: 16-bit TIFFs and truth.json) and micro-benchmarks of
// the threshold-bitmap building blocks against a memcpy of the same bytes.
//
// The data-set check aligns frames 1..n-1 to frame 0 the way a series does:
// rounds of zoom, shift, rotation, detail and micro passes (detail and micro
// from a chosen round on), each pass run for all frames at once with one task
// group each, at least two rounds and more while the summed average gain
// exceeds MP_align_min_pass_improvement, and after each round all frames
// cropped to the intersection of the valid rectangles. The frames' red and
// blue channels encode their own coordinates and the luminance comes from
// green (the picture), so the run that is timed is also the one whose result
// is scored. It reports:
//  - the congruence a frame warped by the true motion would reach;
//  - the time of the whole run;
//  - the point error against truth.json over a 16-pixel grid (RMS, max, and
//    the rotation, scale and translation left over), read back from the
//    aligned frames inside the kept rectangle where the frame holds content;
//  - the PSNR of the aligned green channel against frame 0 there;
//  - the peer align_image_stack (hugin-tools): -f 2 -m (estimate) and
//    -f 2 -m -a (estimate and remap), each timed and its own project file
//    scored with metrics.py align (the same point-error measure over a grid).
// Goal, at default parameters: a point error RMS no larger than the peer's
// and a time no longer than the peer's estimate-and-remap run (which, like
// ours, ends with aligned pixels). The alignment's own accuracy (RMS no more
// than 0.35 px, no kept point more than 1 px off) is reported beside it.
// The program exits non-zero when its data
// or the peer is missing or the goal misses. Temporary files go to a private
// folder that is removed at the end.
// Usage: bench_align [--data DIR] [--quality 0..4] [--mtb 2|4|6] [--curve 0..6]
//   [--radius R] [--accuracy A] [--detail-from N (0: no detail/micro)]
//   [--rounds N] [--crop 0|1] [benchmark options]; DIR defaults to
// $TARVO_BENCH_DATA or /tmp/bench-data/1mp, its align/ folder is used.
// TARVO_ALIGN_TRACE=1 prints the point error after every pass and crop;
// TARVO_ALIGN_POINT=x,y also follows one reference point.

#include "engine/align/mp_align.h"
#include "engine/imaging/mp_freeimage.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench_align_common.h"

namespace {

std::string Codes(const std::vector<int>& v)
{
    std::string s;
    for (int c : v) {
        if (!s.empty())
            s += ',';
        s += std::to_string(c);
    }
    return s.empty() ? "-" : s;
}

int RunDataSet(const std::string& dir, const RunOptions& opt)
{
    std::vector<Truth> truth;
    std::vector<Image> frames;
    if (!LoadAlignDataSet(dir, "bench_align", truth, frames))
        return 1;
    const int w = frames[0].w, h = frames[0].h;
    g_fullW = w;
    g_fullH = h;
    std::printf("Alignment of %zu frames of %d x %d to frame 0: quality %d, %d-level bitmaps, curve %d, radius %.2f, "
                "accuracy %.2f, detail and micro from round %d, %s, %d threads\n",
                frames.size() - 1, w, h, MP_GetAlignQuality(), MP_GetAlignMTBSize(), opt.curve, double(opt.radius),
                double(opt.accuracy), opt.detailFrom, opt.crop ? "cropped after each round" : "no crop",
                MP_GetThreadCount());

    // congruence that a frame warped by the true motion reaches (bilinear resampling)
    {
        std::vector<uint8_t> mb(size_t(w) * h), ib(mb.size()), temp(mb.size());
        MP_CreateMTB(-1, frames[0].rgb.data(), mb.data(), w, h, nullptr, nullptr, nullptr);
        MP_BlurByteMap(-1, 2, w, h, mb.data(), temp.data());
        std::printf("  congruence of the truth-aligned frames:");
        for (size_t i = 1; i < frames.size(); ++i) {
            Image ideal = frames[0];
            const Image& f = frames[i];
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    double fx, fy;
                    FramePoint(truth[i].H, x, y, fx, fy);
                    fx = std::min(std::max(fx, 0.0), w - 1.001);
                    fy = std::min(std::max(fy, 0.0), h - 1.001);
                    const int ix = int(fx), iy = int(fy);
                    const double ax = fx - ix, ay = fy - iy;
                    for (int c = 0; c < 3; ++c) {
                        auto at = [&](int xx, int yy) { return double(f.rgb[(size_t(yy) * w + xx) * 3 + c]); };
                        const double v = (at(ix, iy) * (1 - ax) + at(ix + 1, iy) * ax) * (1 - ay) +
                                         (at(ix, iy + 1) * (1 - ax) + at(ix + 1, iy + 1) * ax) * ay;
                        ideal.rgb[(size_t(y) * w + x) * 3 + c] = uint16_t(std::lround(v));
                    }
                }
            MP_CreateMTB(-1, ideal.rgb.data(), ib.data(), w, h, nullptr, nullptr, nullptr);
            MP_BlurByteMap(-1, 2, w, h, ib.data(), temp.data());
            std::printf(" %.4f", double(MP_CalcMTBCongruence(mb.data(), ib.data(), w, h)));
        }
        std::printf("\n");
    }

    // one run, timed and scored: coordinate-encoded frames, luminance from green
    float lr, lg, lb;
    MP_GetLuminanceWeights(&lr, &lg, &lb);
    MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
    Series coord;
    for (const Image& f : frames)
        coord.frames.push_back(CoordFrame(f));
    g_trace = std::getenv("TARVO_ALIGN_TRACE") != nullptr;
    g_truth = &truth;
    RunLog log;
    const double ms = AlignSeries(coord, opt, log);
    g_trace = false;
    MP_UI_SetLuminanceWeights(lr, lg, lb);
    const Series& real = coord;
    std::printf("  time (all frames, %d rounds): %.1f ms; kept %d x %d at (%d, %d)\n", log.rounds, ms,
                coord.frames[0].w, coord.frames[0].h, coord.ox, coord.oy);

    double allSq = 0.0, allMax = 0.0;
    long allN = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        const ErrorStats e = PointErrors(coord, i, truth[i].H, w, h, 0);
        double sqBefore = 0.0;
        long nb = 0;
        for (int y = 0; y < h; y += 16)
            for (int x = 0; x < w; x += 16) {
                double fx, fy;
                FramePoint(truth[i].H, x, y, fx, fy);
                if (fx < 4 || fy < 4 || fx > w - 5 || fy > h - 5)
                    continue;
                sqBefore += (fx - x) * (fx - x) + (fy - y) * (fy - y);
                ++nb;
            }
        // PSNR of green (16-bit) against frame 0 where the kept real frame holds content of frame i
        const Image& ri = real.frames[i];
        double se = 0.0;
        long m = 0;
        for (int ly = 0; ly < ri.h; ++ly)
            for (int lx = 0; lx < ri.w; ++lx) {
                const int x = lx + real.ox, y = ly + real.oy;
                double fx, fy;
                FramePoint(truth[i].H, x, y, fx, fy);
                if (fx < 4 || fy < 4 || fx > w - 5 || fy > h - 5)
                    continue;
                const double d = double(ri.rgb[(size_t(ly) * ri.w + lx) * 3 + 1]) -
                                 double(frames[0].rgb[(size_t(y) * w + x) * 3 + 1]);
                se += d * d;
                ++m;
            }
        const double psnr = 10.0 * std::log10(65535.0 * 65535.0 / std::max(1e-9, se / double(std::max(1L, m))));
        std::printf("  %s: point error RMS %.3f px, max %.3f px at (%d, %d), mean (%.3f, %.3f) (before %.2f px RMS, "
                    "%ld points); PSNR green %.2f dB; %d accepted, detail %s, micro %s\n",
                    truth[i].file.c_str(), std::sqrt(e.sq / double(std::max(1L, e.n))), e.max, e.maxX, e.maxY,
                    e.sx / double(std::max(1L, e.n)), e.sy / double(std::max(1L, e.n)),
                    std::sqrt(sqBefore / double(std::max(1L, nb))), e.n, psnr, log.accepted[i],
                    Codes(log.detail[i]).c_str(), Codes(log.micro[i]).c_str());
        double fr, fs, ftx, fty;
        e.Fit(fr, fs, ftx, fty);
        std::printf("    residual: rotation %.4f deg, scale %+.2e, translation (%.3f, %.3f) px at the centre\n", fr, fs,
                    ftx, fty);
        allSq += e.sq;
        allMax = std::max(allMax, e.max);
        allN += e.n;
    }
    const double ourRms = std::sqrt(allSq / double(std::max(1L, allN)));
    std::printf("  all frames: point error RMS %.3f px, max %.3f px (%.1f ms, %d rounds, kept %d x %d)\n", ourRms,
                allMax, ms, log.rounds, coord.frames[0].w, coord.frames[0].h);

    // the peer, each run timed and its own project file scored
    const QString ais = QStandardPaths::findExecutable("align_image_stack");
    if (ais.isEmpty() || QStandardPaths::findExecutable("pano_trafo").isEmpty()) {
        std::printf("  the peer align_image_stack (hugin-tools) is missing: apt-get install -y hugin-tools\n");
        return 1;
    }
    QTemporaryDir tmp(QDir::tempPath() + "/tarvo-bench-align-XXXXXX");
    if (!tmp.isValid()) {
        std::printf("  no private temporary folder\n");
        return 1;
    }
    struct PeerRun
    {
        const char* label;
        bool remap;
        double ms = -1.0;
        double rms = std::nan(""), max = std::nan("");
    };
    PeerRun peers[] = {{"-f 2 -m (estimate only)", false}, {"-f 2 -m -a (estimate and remap to TIFFs)", true}};
    for (PeerRun& peer : peers) {
        const QString pto = tmp.filePath(peer.remap ? "remap.pto" : "estimate.pto");
        QStringList args{"-f", "2", "-m", "-p", pto};
        if (peer.remap)
            args << "-a" << tmp.filePath("aligned_");
        for (const Truth& t : truth)
            args << QString::fromStdString(dir + "/" + t.file);
        QProcess proc;
        proc.setWorkingDirectory(tmp.path());
        const auto t0 = std::chrono::steady_clock::now();
        proc.start(ais, args);
        const bool ok = proc.waitForFinished(1800000) && proc.exitStatus() == QProcess::NormalExit &&
                        proc.exitCode() == 0;
        peer.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!ok) {
            std::printf("  align_image_stack %s failed\n", peer.label);
            continue;
        }
        QProcess score;
        score.start("/usr/bin/python3", {"/work/shared/bench-data/metrics.py", "align", pto,
                                         QString::fromStdString(dir + "/truth.json")});
        if (score.waitForFinished(600000)) {
            const QJsonObject m = QJsonDocument::fromJson(score.readAllStandardOutput()).object();
            peer.rms = m.value("rms_err_px_all").toDouble(std::nan(""));
            peer.max = m.value("max_err_px_all").toDouble(std::nan(""));
        }
        std::printf("  align_image_stack %s: %.1f ms, point error RMS %.3f px, max %.3f px\n", peer.label, peer.ms,
                    peer.rms, peer.max);
    }
    std::printf("  ratios: ours / estimate %.3f, ours / (estimate and remap) %.3f\n", ms / peers[0].ms,
                ms / peers[1].ms);
    const PeerRun& ref = peers[1];
    const bool own = ourRms <= 0.35 && allMax <= 1.0;
    std::printf("  own accuracy (RMS <= 0.35 px, no kept point over 1 px): RMS %.3f, max %.3f px: %s\n", ourRms, allMax,
                own ? "met" : "missed");
    const bool accurate = ourRms <= ref.rms, fast = ms <= ref.ms;
    std::printf("goal alignment (default parameters): point error RMS %.3f %s %.3f px, time %.1f %s %.1f ms: %s\n",
                ourRms, accurate ? "<=" : ">", ref.rms, ms, fast ? "<=" : ">", ref.ms,
                accurate && fast ? "REACHED" : "MISSED");
    return accurate && fast ? 0 : 1;
}

// ---- micro-benchmarks on a synthetic 12-megapixel image ------------------------

constexpr int kW = 4000, kH = 3000;

const std::vector<uint16_t>& Synthetic()
{
    static std::vector<uint16_t> img = [] {
        std::vector<uint16_t> v(size_t(kW) * kH * 3);
        uint32_t s = 12345;
        for (size_t i = 0; i < v.size(); i += 3) {
            s = s * 1664525u + 1013904223u;
            const size_t x = (i / 3) % kW, y = (i / 3) / kW;
            const uint16_t g = uint16_t(((x / 16 + y / 16) & 1) * 30000 + (s >> 20));
            v[i] = v[i + 1] = v[i + 2] = g;
        }
        return v;
    }();
    return img;
}

void BM_MemcpyRGB48(benchmark::State& state)
{
    const auto& src = Synthetic();
    std::vector<uint16_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::ClobberMemory();
    }
}

void BM_CreateMTB(benchmark::State& state)
{
    const auto& src = Synthetic();
    std::vector<uint8_t> bm(size_t(kW) * kH);
    for (auto _ : state)
        MP_CreateMTB(1, src.data(), bm.data(), kW, kH, nullptr, nullptr, nullptr);
}

void BM_BlurByteMap2(benchmark::State& state)
{
    std::vector<uint8_t> bm(size_t(kW) * kH), temp(bm.size());
    for (size_t i = 0; i < bm.size(); ++i)
        bm[i] = uint8_t((i * 2654435761u) >> 29) % 6;
    for (auto _ : state)
        MP_MT_BlurByteMap2(1, kW, kH, bm.data(), temp.data());
}

void BM_ShiftRGB48(benchmark::State& state)
{
    const auto& src = Synthetic();
    std::vector<uint16_t> dst(src.size());
    for (auto _ : state)
        MP_ShiftRGB48(7, 3, kW, kH, 0, kH, dst.data(), src.data());
}

} // namespace

BENCHMARK(BM_MemcpyRGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShiftRGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateMTB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurByteMap2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchArgs args = StartBench(argc, argv);
    const RunOptions& opt = args.opt;
    MP_UI_SetAlignMTBSize(args.levels);
    MP_UI_SetAlignQuality(args.quality);
    MP_UI_CalcZoomTable(opt.curve);
    const int rc = RunDataSet(args.dir + "/align", opt);
    return FinishBench(args, rc);
}
