// The texture slots: loading the whole system set, and the edge matching of
// user-texture creation, beside plain peers in the same run.
//
//  - Loading: every group switched on by an add-on and every slot of the
//    table marked, from ".dat" files of the shipped format (16-bit RGB of each
//    slot's size, written first into a program folder of its own).
//    HDRMainWindow::LoadAllTextures against reading the same files whole and
//    copying their bytes once (memcpy). Reported: time and slot memory (MB).
//    Goal: loading within 2x the read plus memcpy.
//  - Creation: the bench photograph scaled to 1024 x 1024 (FreeImage,
//    Catmull-Rom), then each edge-matching mode (none, symmetric, radial,
//    patch copy at r = 0.03, 0.06, 0.1): its time and seam score (mean step
//    across the wrap seams over the mean step inside), beside the photograph
//    scaled by `vips resize` (libvips-tools), unmatched. Goal: every matching
//    mode's seam score at most half of the vips result's.
// The program exits 1 when the photograph or vips is missing or a goal misses.
// Afterwards Google Benchmark times the symmetric and radial matching.
//
// Data: TARVO_BENCH_DATA (default /tmp/bench-data/tm24) holding
// source/reference.tif (see bench_images.h).
#include "bench/bench_images.h"
#include "bench/bench_quiet.h"
#include "bench/bench_series_window.h"
#include "engine/runtime/mp_memory.h"
#include "gui/shell/hdr_system_textures.h"
#include "gui/shell/hdr_texture_edges.h"
#include "model/exposure.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kSide = kTextureEdgeSide;
constexpr size_t kValues = size_t(kSide) * kSide * 3;

std::vector<uint16_t> g_scaled;

// Writes every table entry as a ".dat" of its slot's size; the byte total.
qint64 WriteSystemSet(const QString& folder)
{
    QDir().mkpath(folder);
    qint64 total = 0;
    for (size_t r = 0; r < g_nSystemTextureRows; ++r) {
        const SSystemTextureRow& row = g_aSystemTextureRows[r];
        if (!row.name)
            continue;
        const qint64 bytes = qint64(row.width) * row.height * 6;
        QByteArray data(int(bytes), '\0');
        for (qint64 i = 0; i < bytes; ++i)
            data[i] = char((i * 7 + r) & 0xFF);
        for (int k = 0; k < row.count; ++k) {
            QFile file(folder + QLatin1Char('/') + SystemTextureFileName(row, k));
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != bytes)
                return -1;
            total += bytes;
        }
    }
    return total;
}

// Reads every ".dat" of the folder whole and copies it once: ms.
double ReadAndCopyMs(const QString& folder)
{
    QElapsedTimer t;
    t.start();
    std::vector<char> copy;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.dat")}, QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = file.readAll();
        copy.resize(size_t(data.size()));
        std::memcpy(copy.data(), data.constData(), size_t(data.size()));
        benchmark::DoNotOptimize(copy.data());
    }
    return double(t.nsecsElapsed()) / 1e6;
}

void FreeTableSlots()
{
    for (size_t r = 0; r < g_nSystemTextureRows; ++r)
        for (int k = 0; k < g_aSystemTextureRows[r].count; ++k)
            MP_FreeImageSlot(g_aSystemTextureRows[r].slot + k);
}

bool RunLoading(HDRMainWindow& window, const QString& program)
{
    const QString folder = program + QStringLiteral("/textures");
    const qint64 bytes = WriteSystemSet(folder);
    if (bytes < 0) {
        std::printf("could not write the texture files into %s\n", qPrintable(folder));
        return false;
    }
    QDir::setCurrent(program);
    for (SAddonInfo& addon : window.m_aAddons)
        addon = SAddonInfo();
    SAddonInfo& all = window.m_aAddons[0];
    all.bActive = true;
    all.bTextures2D = all.bTexturesAN = all.bTexturesLI = all.bTexturesNAT = all.bTexturesCD0 = all.bTexturesCD2 = true;
    for (size_t r = 0; r < g_nSystemTextureRows; ++r)
        for (int k = 0; k < g_aSystemTextureRows[r].count; ++k)
            MP_UI_MarkTextureSlot(g_aSystemTextureRows[r].slot + k, 1);

    double best = 1e300, peer = 1e300, memory = 0.0;
    for (int run = 0; run < BenchRepeats(3); ++run) {
        FreeTableSlots();
        window.m_bSystemTexturesLoaded = false;
        QElapsedTimer t;
        t.start();
        {
            CQuietStdout quiet;
            window.LoadAllTextures();
        }
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        memory = MP_GetImageSlotMemory() / 1048576.0;
        peer = std::min(peer, ReadAndCopyMs(folder));
    }
    FreeTableSlots();
    const bool met = best <= 2.0 * peer;
    std::printf("loading the system set (%.0f MB of files): LoadAllTextures %.0f ms, %.0f MB in the slots; "
                "read + memcpy %.0f ms; ratio %.2f (goal <= 2) %s\n",
                double(bytes) / 1048576.0, best, memory, peer, best / peer, met ? "met" : "MISSED");
    return met;
}

bool ScaleWithFreeImage(const QString& photo, std::vector<uint16_t>& out)
{
    FIBITMAP* bitmap = FreeImage_Load(FIF_TIFF, QFile::encodeName(photo).constData(), 0);
    if (!bitmap)
        return false;
    FIBITMAP* scaled = FreeImage_Rescale(bitmap, kSide, kSide, FILTER_CATMULLROM);
    FreeImage_Unload(bitmap);
    out.assign(kValues, 0);
    const bool ok = scaled && ConvertFIBitmapToRGB48(scaled, out.data(), true);
    if (scaled)
        FreeImage_Unload(scaled);
    return ok;
}

bool RunCreation(const QString& photo)
{
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty()) {
        std::printf("vips is missing (scripts/bench-deps installs libvips-tools)\n");
        return false;
    }
    QTemporaryDir dir;
    benchimages::Image source;
    int w = 0, h = 0;
    if (!benchimages::LoadRGB48(photo, source, w, h))
        return false;
    const QString vipsOut = dir.filePath(QStringLiteral("vips.tif"));
    QProcess process;
    process.start(vips, {QStringLiteral("resize"), photo, vipsOut, QString::number(double(kSide) / w, 'g', 17),
                         QStringLiteral("--vscale"), QString::number(double(kSide) / h, 'g', 17)});
    benchimages::Image peer;
    int pw = 0, ph = 0;
    if (!process.waitForFinished(120000) || process.exitCode() != 0 || !benchimages::LoadRGB48(vipsOut, peer, pw, ph)
        || pw != kSide || ph != kSide) {
        std::printf("vips resize failed: %s\n", process.readAllStandardError().constData());
        return false;
    }
    const double unmatched = TextureSeamScore(peer.data(), kSide, kSide);

    QElapsedTimer t;
    t.start();
    if (!ScaleWithFreeImage(photo, g_scaled))
        return false;
    const double scaleMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("creation: %d x %d photograph scaled to 1024 x 1024 in %.0f ms; vips resize unmatched: seam "
                "score %.3f\n",
                w, h, scaleMs, unmatched);
    std::printf("  %-22s %9s %11s\n", "mode", "ms", "seam score");
    std::vector<uint16_t> t16(kValues), s16(kValues);
    const struct
    {
        const char* name;
        int mode;
        double r;
    } modes[] = {{"none", 0, 0.05},         {"symmetric", 1, 0.05},   {"radial", 2, 0.05},
                 {"patch copy r=0.03", 3, 0.03}, {"patch copy r=0.06", 3, 0.06}, {"patch copy r=0.1", 3, 0.1}};
    bool met = true;
    for (const auto& m : modes) {
        t16 = g_scaled;
        double ms = 0.0;
        {
            CQuietStdout quiet;   // the stencil search logs every circle
            t.restart();
            if (m.mode == 1)
                TextureMatchSymmetric(t16.data(), s16.data(), {});
            else if (m.mode == 2)
                TextureMatchRadial(t16.data(), s16.data());
            else if (m.mode == 3)
                TextureMatchPatchCopy(t16.data(), s16.data(), m.r, {});
            ms = double(t.nsecsElapsed()) / 1e6;
        }
        const double score = TextureSeamScore(t16.data(), kSide, kSide);
        const bool ok = m.mode == 0 || score <= 0.5 * unmatched;
        met = met && ok;
        std::printf("  %-22s %9.1f %11.3f %s\n", m.name, ms, score,
                    m.mode == 0 ? "" : (ok ? "met (<= half of vips)" : "MISSED"));
    }
    return met;
}

void BM_Symmetric(benchmark::State& state)
{
    std::vector<uint16_t> t(kValues), s(kValues);
    for (auto _ : state) {
        t = g_scaled;
        TextureMatchSymmetric(t.data(), s.data(), {});
        benchmark::DoNotOptimize(t.data());
    }
}
BENCHMARK(BM_Symmetric)->Unit(benchmark::kMillisecond);

void BM_Radial(benchmark::State& state)
{
    std::vector<uint16_t> t(kValues), s(kValues);
    for (auto _ : state) {
        t = g_scaled;
        TextureMatchRadial(t.data(), s.data());
        benchmark::DoNotOptimize(t.data());
    }
}
BENCHMARK(BM_Radial)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchwindow::PrepareEnvironment(home);
    QApplication app(argc, argv);
    FreeImage_Initialise(FALSE);
    QString photo;
    benchimages::Image img;
    int w = 0, h = 0;
    if (!benchimages::StartPhotoBench(photo, img, w, h))
        return 1;
    img.clear();
    img.shrink_to_fit();
    bool met = true;
    {
        auto window = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
        QTemporaryDir program;
        met = RunLoading(*window, program.path()) && met;
    }
    met = RunCreation(photo) && met;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return met ? 0 : 1;
}
