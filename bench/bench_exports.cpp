// The 3D and web exports' writers.
//
// VRML: a 24 MP depth map (6000 x 4000, a smooth relief) resampled to the
// grid of quality 1 (about 2 x 10^6 vertices) and written as "vrml.wrl";
// beside it one buffered write of the same number of bytes. Reported: time
// of both, and the peak resident memory during the VRML write above the
// memory before it, beside the depth grid's size.
// Goals: the VRML write within 3x the plain write; its extra peak memory
// within the grid's size plus 16 MB.
//
// Movie: 200 JPEG frames of 800 x 600 packed into a QuickTime movie by the
// exporter's writer, beside `ffmpeg -framerate 15 -i %04d.jpg -c:v copy` of
// the same files in the same run; both movies read back by ffprobe (frame
// counts reported). Goal: the writer no slower than ffmpeg's copy.
//
// Exits 1 when a goal is missed or a movie does not read back with 200
// frames. TARVO_BENCH_REPEAT runs of each (default 3), best taken.

#include "bench/bench_quiet.h"
#include "bench/bench_tools.h"
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/web_exports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A line of /proc/self/status in kB ("VmHWM", "VmRSS"), -1 when missing.
long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// Resets the peak resident size to the current one.
void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

QString ProbeFrames(const QString& path)
{
    QString out;
    RunProgram(QStringLiteral("ffprobe"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                QStringLiteral("stream=codec_name,nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                path},
               1, &out);
    return out.trimmed();
}

bool g_bGoalsMet = true;

void BM_VrmlQuality1(benchmark::State& state)
{
    const int U = 6000, S = 4000;
    const QSize g = WebExports::VrmlGridSize(U, S, 1.0f);
    std::vector<unsigned short> grid(size_t(g.width()) * g.height() * 3);
    {
        std::vector<unsigned short> depth(size_t(U) * S * 3);
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < U; ++x)
                depth[(size_t(y) * U + x) * 3 + 1] =
                    (unsigned short)(32767.5f + 32767.0f * std::sin(float(x) * 0.002f) * std::cos(float(y) * 0.003f));
        MP_MT_ResampleRegion(float(g.width()), float(g.height()), float(g.width()), float(U), float(S), 0.0f, 0.0f,
                             float(U), float(S), depth.data(), grid.data());
    }
    QTemporaryDir dir;
    const QString wrl = dir.filePath(QStringLiteral("vrml.wrl")), plain = dir.filePath(QStringLiteral("plain.bin"));
    SVrmlExportSettings st;
    st.quality = 1.0f;
    double bestVrml = 1e30, bestPlain = 1e30;
    long extraKb = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = StatusKb("VmRSS");
        QElapsedTimer t;
        t.start();
        {
            QFile f(wrl);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            WebExports::WriteVrml(f, st, g.width(), g.height(), grid.data(), QStringLiteral("bench"));
        }
        bestVrml = std::min(bestVrml, Ms(t));
        extraKb = std::max(extraKb, StatusKb("VmHWM") - before);
        bytes = QFileInfo(wrl).size();
        const QByteArray same(bytes, 'x');
        t.restart();
        {
            QFile f(plain);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(same);
        }
        bestPlain = std::min(bestPlain, Ms(t));
    }
    const double gridMb = double(grid.size() * sizeof(unsigned short)) / 1048576.0;
    state.counters["vertices"] = double(WebExports::VrmlVertexCount(g.width(), g.height()));
    state.counters["vrml_ms"] = bestVrml;
    state.counters["plain_write_ms"] = bestPlain;
    state.counters["file_MB"] = double(bytes) / 1048576.0;
    state.counters["extra_peak_MB"] = double(extraKb) / 1024.0;
    state.counters["grid_MB"] = gridMb;
    const bool time = bestVrml <= 3.0 * bestPlain, memory = double(extraKb) / 1024.0 <= gridMb + 16.0;
    std::printf("VRML %dx%d: %.1f ms beside a plain write of %.1f ms (goal 3x: %s); extra peak %.1f MB, grid %.1f MB "
                "(%s)\n",
                g.width(), g.height(), bestVrml, bestPlain, time ? "met" : "MISSED", double(extraKb) / 1024.0, gridMb,
                memory ? "met" : "MISSED");
    g_bGoalsMet = g_bGoalsMet && time && memory;
}

void BM_Movie200(benchmark::State& state)
{
    QTemporaryDir dir;
    QStringList frames;
    for (int k = 0; k < 200; ++k) {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((k * 7) % 360, 180, 60 + k % 180));
        for (int y = 0; y < 600; y += 3)
            for (int x = (y + k) % 5; x < 800; x += 5)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y + k) % 256));
        frames << dir.filePath(QString::asprintf("%04d.jpg", k));
        image.save(frames.last(), "JPG", 80);
    }
    const QString mine = dir.filePath(QStringLiteral("mine.mov")), theirs = dir.filePath(QStringLiteral("ffmpeg.mov"));
    double bestMine = 1e30, bestFfmpeg = 1e30;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        WebExports::WriteQuickTimeMovie(mine, frames);
        bestMine = std::min(bestMine, Ms(t));
        QFile::remove(theirs);
        const double ms = RunProgram(QStringLiteral("ffmpeg"),
                                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-framerate"),
                                      QStringLiteral("15"), QStringLiteral("-i"), dir.filePath(QStringLiteral("%04d.jpg")),
                                      QStringLiteral("-c:v"), QStringLiteral("copy"), theirs},
                                     1);
        if (ms >= 0.0)
            bestFfmpeg = std::min(bestFfmpeg, ms);
    }
    const QString readMine = ProbeFrames(mine), readTheirs = ProbeFrames(theirs);
    state.counters["writer_ms"] = bestMine;
    state.counters["ffmpeg_copy_ms"] = bestFfmpeg;
    const bool read = readMine == QStringLiteral("mjpeg,200") && readTheirs == QStringLiteral("mjpeg,200");
    const bool time = bestMine <= bestFfmpeg;
    std::printf("Movie of 200 frames: %.1f ms beside ffmpeg's copy %.1f ms (goal: %s); ffprobe reads %s and %s\n",
                bestMine, bestFfmpeg, time ? "met" : "MISSED", qPrintable(readMine), qPrintable(readTheirs));
    g_bGoalsMet = g_bGoalsMet && time && read;
}

} // namespace

BENCHMARK(BM_VrmlQuality1)->Iterations(BenchRepeats(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Movie200)->Iterations(BenchRepeats(3))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    MP_InitSettings(4, 1920, 1080);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_bGoalsMet ? 0 : 1;
}
