// ".cube" files of the largest size (64 points, about 7 MB): writing one
// (text and a replacing save) and reading one back (file checks and strict
// parse), each beside a single-threaded memcpy of the file's bytes in the
// same run. Goal: each within 100 times the memcpy. The summary at the end
// takes the best of 5 of each and exits 1 when a goal is missed; it splits
// the write into its text and the save (QSaveFile, which flushes to disk).
//
// LUTs built from the 24 MP photograph (bench data, see bench_images.h),
// each phase beside a single-threaded memcpy of its input:
// - the statistics of a LUT from an image (histograms and hue weights of the
//   1000 x 1000 resample) beside OpenCV's calcHist of the three channels plus
//   cvtColor to HSV of the same buffer (goal: within 2x);
// - the difference LUT's full pass beside OpenCV's 64^3-bin calcHist of the
//   photo (goal: within 2x); the whole build is printed;
// - a 256-point Hald image written (identity, LUT, 16-bit PNG) and read back
//   (PNG, table) beside ImageMagick writing and reading hald:16 as a 16-bit
//   PNG (goal: no slower).
// Peers: /usr/bin/python3 with python3-opencv, ImageMagick's convert
// (scripts/bench-deps). A missing peer or photo leaves its goal unjudged.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/editing/mp_lut3d.h"
#include "engine/editing/mp_lut_build.h"
#include "engine/imaging/mp_resample.h"
#include "model/lut_cube.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kN = 64;

const std::vector<float>& Table()
{
    static const std::vector<float> table = [] {
        std::vector<float> t(size_t(kN) * kN * kN * 3);
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = float(0.5 + 0.5 * std::sin(double(i) * 0.001));
        return t;
    }();
    return table;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString CubePath()
{
    return Folder().filePath(QStringLiteral("bench64.cube"));
}

const QByteArray& CubeBytes()
{
    static const QByteArray bytes =
        LutCube::Format(kN, QStringLiteral("bench"), QStringLiteral("Tarvo Korrel 6 Pro"), Table().data());
    return bytes;
}

double MemcpyOnce(std::vector<char>& target)
{
    QElapsedTimer t;
    t.start();
    std::memcpy(target.data(), CubeBytes().constData(), size_t(CubeBytes().size()));
    benchmark::ClobberMemory();
    return double(t.nsecsElapsed()) / 1e6;
}

double WriteOnce()
{
    QElapsedTimer t;
    t.start();
    const QByteArray text =
        LutCube::Format(kN, QStringLiteral("bench"), QStringLiteral("Tarvo Korrel 6 Pro"), Table().data());
    QString error;
    if (!LutCube::Write(CubePath(), text, &error))
        std::printf("write failed: %s\n", qPrintable(error));
    return double(t.nsecsElapsed()) / 1e6;
}

double ReadOnce(bool* ok)
{
    QElapsedTimer t;
    t.start();
    const LutCube::SReadResult r = LutCube::Read(CubePath());
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *ok = r.error == LutCube::EReadError::None && r.table.size() == Table().size();
    return ms;
}

void BM_MemcpyCubeBytes(benchmark::State& state)
{
    std::vector<char> target(size_t(CubeBytes().size()));
    for (auto _ : state)
        state.SetIterationTime(MemcpyOnce(target) / 1000.0);
}

void BM_WriteCube64(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(WriteOnce() / 1000.0);
}

void BM_ReadCube64(benchmark::State& state)
{
    WriteOnce();
    bool ok = true;
    for (auto _ : state)
        state.SetIterationTime(ReadOnce(&ok) / 1000.0);
    if (!ok)
        state.SkipWithError("the written file did not read back");
}

// ---- LUTs built from pictures ----

const char* const kLutPeerScript = R"(
import sys, time, json, cv2, numpy as np
stats_path, photo_path, w, h, threads = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
cv2.setNumThreads(threads)
small = np.fromfile(stats_path, dtype=np.uint16).reshape(1000, 1000, 3)
photo = np.fromfile(photo_path, dtype=np.uint16).reshape(h, w, 3)
small_f = small.astype(np.float32) / 65535.0
best_stats = 1e30
for _ in range(5):
    t = time.perf_counter()
    hists = [cv2.calcHist([small], [c], None, [65536], [0, 65536]) for c in range(3)]
    hsv = cv2.cvtColor(small_f, cv2.COLOR_RGB2HSV)
    best_stats = min(best_stats, (time.perf_counter() - t) * 1000.0)
best_hist = 1e30
for _ in range(3):
    t = time.perf_counter()
    cube = cv2.calcHist([photo], [0, 1, 2], None, [64, 64, 64], [0, 65536, 0, 65536, 0, 65536])
    best_hist = min(best_hist, (time.perf_counter() - t) * 1000.0)
print(json.dumps({"stats": best_stats, "hist": best_hist, "cells": int((cube > 0).sum())}))
)";

double LutElapsedMs(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

bool LutWriteRaw(const QString& path, const unsigned short* data, size_t values)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(data), qint64(values * 2)) == qint64(values * 2);
}

// 16-bit PNG of an RGB48 image through FreeImage, as the program's writer does.
bool LutSavePng(const QString& path, const unsigned short* img, int w, int h)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(FreeImage_GetScanLine(bmp, h - 1 - y), img + size_t(y) * w * 3, size_t(w) * 6);
    const bool ok = FreeImage_Save(FIF_PNG, bmp, QFile::encodeName(path).constData(), PNG_DEFAULT);
    FreeImage_Unload(bmp);
    return ok;
}

// Judges a ratio against its goal; a missing peer (ratio < 0) is not judged.
bool LutGoal(const char* what, double ours, double peer, double goal)
{
    if (peer <= 0.0) {
        std::printf("%-40s ours %8.1f ms, peer not available: not judged\n", what, ours);
        return true;
    }
    const double ratio = ours / peer;
    std::printf("%-40s ours %8.1f ms, peer %8.1f ms, %.2fx (goal %.1fx) %s\n", what, ours, peer, ratio, goal,
                ratio <= goal ? "met" : "MISSED");
    return ratio <= goal;
}

bool LutBuildingBenches()
{
    QString input;
    benchimages::Image photo;
    int w = 0, h = 0;
    if (!benchimages::StartPhotoBench(input, photo, w, h))
        return true;
    const int threads = MP_GetThreadCount();
    benchimages::Image copy(photo.size());
    benchimages::PrintImageAndMemcpyFloor(photo, w, h, copy);
    QTemporaryDir dir;
    bool met = true;

    // The statistics of the 1000 x 1000 resample.
    benchimages::Image small(size_t(1000) * 1000 * 3), smallCopy(small.size());
    MP_MT_ResampleRegion(1000.0f, 1000.0f, 1000.0f, float(w), float(h), 0.0f, 0.0f, float(w), float(h), photo.data(),
                         small.data());
    auto stats = std::make_unique<MP_SLUTImageStats>();
    const double statsMs = benchimages::BestMs(5, [&] {
        QElapsedTimer t;
        t.start();
        MP_LUTImageStats(small.data(), 1000 * 1000, stats.get());
        return LutElapsedMs(t);
    });
    std::vector<float> table(64 * 64 * 64 * 3);
    const double tableMs = benchimages::BestMs(5, [&] {
        QElapsedTimer t;
        t.start();
        MP_LUTFromImageStats(stats.get(), 64, true, true, true, table.data());
        return LutElapsedMs(t);
    });
    std::printf("LUT from an image, 1000 x 1000: memcpy %.2f ms, statistics %.1f ms, 64-point table %.1f ms\n",
                benchimages::MemcpyMs(small, smallCopy, 5), statsMs, tableMs);

    // The difference LUT.
    std::vector<uint64_t> sums(3 * MP_LUT_DIFF_CELLS), counts(MP_LUT_DIFF_CELLS);
    const double fullMs = benchimages::BestMs(3, [&] {
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
        QElapsedTimer t;
        t.start();
        MP_LUTDiffFullPass(w, h, photo.data(), photo.data(), sums.data(), counts.data());
        return LutElapsedMs(t);
    });
    std::fill(sums.begin(), sums.end(), 0);
    std::fill(counts.begin(), counts.end(), 0);
    const int ystep = MP_LUTDiffYStep(int64_t(w) * h);
    QElapsedTimer whole;
    whole.start();
    MP_LUTDiffAccumulate(w, h, photo.data(), photo.data(), ystep, sums.data(), counts.data(), nullptr, nullptr);
    const double accMs = LutElapsedMs(whole);
    whole.restart();
    MP_LUTDiffFinish(sums.data(), counts.data(), table.data());
    const double finishMs = LutElapsedMs(whole);
    size_t cells = 0;
    for (uint64_t c : counts)
        cells += c > 0;
    std::printf("difference LUT: full pass %.1f ms, all passes (Ystep %d) %.1f ms, gaps and table %.1f ms; "
                "%zu cells reached\n",
                fullMs, ystep, accMs, finishMs, cells);

    // OpenCV on the same buffers.
    const QString smallPath = dir.filePath("small.u16"), photoPath = dir.filePath("photo.u16"),
                  script = dir.filePath("lut_peer.py");
    double cvStats = -1.0, cvHist = -1.0;
    QFile py(script);
    if (LutWriteRaw(smallPath, small.data(), small.size()) && LutWriteRaw(photoPath, photo.data(), photo.size()) &&
        py.open(QIODevice::WriteOnly) && py.write(kLutPeerScript) > 0) {
        py.close();
        QString out;
        if (RunProgram("/usr/bin/python3",
                       {script, smallPath, photoPath, QString::number(w), QString::number(h), QString::number(threads)},
                       threads, &out) >= 0.0) {
            const QJsonObject o = QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object();
            cvStats = o.value("stats").toDouble(-1.0);
            cvHist = o.value("hist").toDouble(-1.0);
            std::printf("OpenCV 64^3 histogram: %d cells reached\n", o.value("cells").toInt());
        }
    }
    QFile::remove(photoPath);
    met = LutGoal("statistics vs calcHist x3 + cvtColor HSV", statsMs, cvStats, 2.0) && met;
    met = LutGoal("difference full pass vs calcHist 64^3", fullMs, cvHist, 2.0) && met;

    // Hald-256 as a 16-bit PNG.
    const int side = MP_HaldSide(256);
    benchimages::Image hald(size_t(side) * side * 3);
    std::vector<float> lut(64 * 64 * 64 * 3);
    MP_CreateIdentityLUT(64, lut.data());
    const QString ours = dir.filePath("ours.png"), peer = dir.filePath("peer.png");
    const double writeMs = benchimages::BestMs(3, [&] {
        QElapsedTimer t;
        t.start();
        MP_HaldIdentity(256, hald.data());
        MP_calcLUTtoImage(side, side, 64, lut.data(), 0, hald.data());
        LutSavePng(ours, hald.data(), side, side);
        return LutElapsedMs(t);
    });
    // As the panel reads it: the bitmap, its 64^3 samples taken from the rows, the table.
    const double readMs = benchimages::BestMs(3, [&] {
        QElapsedTimer t;
        t.start();
        const QByteArray name = QFile::encodeName(ours);
        FIBITMAP* bmp = FreeImage_Load(FreeImage_GetFileType(name.constData(), 0), name.constData(), 0);
        bool ok = bmp && FreeImage_GetImageType(bmp) == FIT_RGB16 && int(FreeImage_GetWidth(bmp)) == side;
        if (ok) {
            benchimages::Image sampled(size_t(512) * 512 * 3);
            size_t e = 0;
            for (int b = 0; b < 64; ++b)
                for (int g = 0; g < 64; ++g)
                    for (int r = 0; r < 64; ++r, ++e) {
                        const size_t pixel = size_t(r * 255 / 63) + 256 * size_t(g * 255 / 63) +
                                             65536 * size_t(b * 255 / 63);
                        const auto* line = reinterpret_cast<const unsigned short*>(
                            FreeImage_GetScanLine(bmp, int(side - 1 - pixel / side)));
                        std::memcpy(&sampled[3 * e], line + 3 * (pixel % side), 6);
                    }
            ok = MP_HaldToLUT(sampled.data(), 512, false, lut.data()) == 64;
        }
        if (bmp)
            FreeImage_Unload(bmp);
        return ok ? LutElapsedMs(t) : 1e30;
    });
    const double imWrite = BestProgramMs("/usr/bin/convert", {"hald:16", "-depth", "16", "PNG48:" + peer}, threads, 3);
    const double imRead = imWrite > 0.0 ? BestProgramMs("/usr/bin/convert", {peer, "-depth", "16", "null:"}, threads, 3) : -1.0;
    met = LutGoal("Hald-256 write vs ImageMagick hald:16", writeMs, imWrite, 1.0) && met;
    met = LutGoal("Hald-256 read vs ImageMagick", readMs, imRead, 1.0) && met;
    return met;
}

} // namespace

BENCHMARK(BM_MemcpyCubeBytes)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WriteCube64)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ReadCube64)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<char> target(size_t(CubeBytes().size()));
    double copy = 1e30, write = 1e30, read = 1e30;
    bool ok = true;
    // The copy runs warm, five times in a row, as a memcpy floor should.
    for (int i = 0; i < 5; ++i)
        copy = std::min(copy, MemcpyOnce(target));
    for (int i = 0; i < 5; ++i) {
        write = std::min(write, WriteOnce());
        bool readOk = false;
        read = std::min(read, ReadOnce(&readOk));
        ok = ok && readOk;
    }
    double format = 1e30;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        const QByteArray text =
            LutCube::Format(kN, QStringLiteral("bench"), QStringLiteral("Tarvo Korrel 6 Pro"), Table().data());
        format = std::min(format, double(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(text.size());
    }
    std::printf("of the write: the text %.1f ms, the save %.1f ms\n", format, write - format);
    const double writeRatio = write / copy, readRatio = read / copy;
    std::printf("64-point .cube, %.2f MB: memcpy %.3f ms, write %.1f ms (%.0fx), read %.1f ms (%.0fx); goal 100x\n",
                double(CubeBytes().size()) / 1e6, copy, write, writeRatio, read, readRatio);
    const bool met = ok && writeRatio <= 100.0 && readRatio <= 100.0;
    std::printf("%s\n\n", met ? "goal met" : (ok ? "goal missed" : "the written file did not read back"));
    const bool built = LutBuildingBenches();
    std::printf("LUT building: %s\n", built ? "goals met" : "goal missed");
    return met && built ? 0 : 1;
}
