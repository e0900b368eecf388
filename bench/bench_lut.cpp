// ".cube" files of the largest size (64 points, about 7 MB): writing one
// (text and a replacing save) and reading one back (file checks and strict
// parse), each beside a single-threaded memcpy of the file's bytes in the
// same run. Goal: each within 100 times the memcpy. The summary at the end
// takes the best of 5 of each and exits 1 when a goal is missed; it splits
// the write into its text and the save (QSaveFile, which flushes to disk).
#include "model/lut_cube.h"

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
    std::printf("%s\n", met ? "goal met" : (ok ? "goal missed" : "the written file did not read back"));
    return met ? 0 : 1;
}
