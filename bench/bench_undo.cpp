// Setting an undo point (the main window's setUndo: the project with its
// compressed side files into the user folder's "temp0/", the picture, the
// thumbnail, the timeline entry and the storage check) on a fused series of
// five 24 MP images, beside `cp -a` of the undo folder it wrote, in the same
// run. Throughput is the undo folder's bytes per second. The copy leaves out
// the compression of the images (the buffer level on the engine's threads), so
// the like-with-like peer is pigz at that level on as many threads over the same pixel
// bytes. Goal: setUndo within 2x that pigz time (cp -a shown beside it).
//
// Second part: the network file of an undo point with a network and a 24 MP
// training pair (288 MB of pair in "network.dat"), written as setUndo
// writes it, beside `cp` of that data file and a memcpy of its bytes (the
// write and the copy in turns, at least twice each). Goal: within 1.5x the
// `cp` time.
//
// Data: the 24 MP photograph of the bench data (see bench_images.h).
// TARVO_BENCH_REPEAT runs (default 3) per row, the fastest reported.

#include "bench/bench_series_window.h"
#include "engine/nn/mp_nn_network.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_timeline_dock.h"
#include "model/buffer_files.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

using benchwindow::BestMs;
using benchwindow::FolderBytes;

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchwindow::PrepareEnvironment(home);
    QApplication app(argc, argv);
    int w = 0, h = 0;
    const std::unique_ptr<HDRMainWindow> owner = benchwindow::StartSeriesWindow(&w, &h);
    if (!owner)
        return 1;
    HDRMainWindow& window = *owner;
    const int runs = benchwindow::Repeats(3);
    // The fused result is what the point's picture shows.
    window.show();
    window.updateDockWidgets(1);
    window.recalculateSeries(false, false);
    int rw = 0, rh = 0;
    const bool picture = window.getDisplayedImage(&rw, &rh) != nullptr;
    std::printf("5 images of %d x %d (%.1f MP), %d threads; picture from a %d x %d result%s\n", w, h,
                double(w) * h / 1e6, MP_GetThreadCount(), rw, rh, picture ? "" : " (missing)");
    if (!picture)
        return 1;

    const QString folder = window.getUserDataPath() + QStringLiteral("temp0");
    QTemporaryDir copies;
    const QString copy = copies.filePath(QStringLiteral("copy"));
    bool written = true, copied = true;
    auto fresh = [&window] {
        window.clearUndo();
        window.setUndoLevel(-1);
        return true;
    };
    const double undoMs = BestMs(runs, fresh, [&] {
        std::fflush(stdout);
        QMetaObject::invokeMethod(&window, "setUndo");
        return window.m_iUndoLevel == 0 && window.m_pTimelineDock->getEntryCount() == 1;
    }, &written);
    const double bytes = double(FolderBytes(folder));
    const double cpMs = BestMs(runs, [&] { return QDir(copy).removeRecursively(); }, [&] {
        return QProcess::execute(QStringLiteral("cp"), { QStringLiteral("-a"), folder, copy }) == 0;
    }, &copied);
    QDir(copy).removeRecursively();
    fresh();
    if (!written || !copied || bytes <= 0.0) {
        std::printf("%s failed\n", !written ? "setUndo" : "cp -a");
        return 1;
    }
    const double mb = bytes / 1e6;
    std::printf("undo folder %.0f MB; setUndo %.0f ms (%.0f MB/s, %.2fx cp -a), cp -a %.0f ms (%.0f MB/s)\n", mb,
                undoMs, mb / (undoMs / 1e3), undoMs / cpMs, cpMs, mb / (cpMs / 1e3));

    // Like with like: the point's side files are the images compressed at
    // the buffer level on the engine's threads, which a copy of the finished folder
    // leaves out; pigz does that work on the same pixel bytes.
    const QString pigz = QStandardPaths::findExecutable(QStringLiteral("pigz"));
    const QString raw = copies.filePath(QStringLiteral("images.raw"));
    const QString gz = copies.filePath(QStringLiteral("images.gz"));
    const double rawBytes = pigz.isEmpty() ? 0.0 : benchwindow::WriteSeriesPixels(window, raw);
    const int threads = MP_GetThreadCount();
    const int level = std::max(1, MP_GetCompressionLevel());
    const double pigzMs = rawBytes > 0.0 ? benchwindow::ShellMs(runs, QStringLiteral("'%1' -%2 -p %3 -c '%4' > '%5'")
                                                                           .arg(pigz)
                                                                           .arg(level)
                                                                           .arg(threads)
                                                                           .arg(raw, gz))
                                         : -1.0;
    const bool packed = pigzMs > 0.0;
    QFile::remove(raw);
    QFile::remove(gz);
    if (!packed) {
        std::printf("pigz %s: the like-with-like line is not judged\n", pigz.isEmpty() ? "is missing" : "failed");
        return 1;
    }
    const bool ok = undoMs <= 2.0 * pigzMs;
    std::printf("like with like: pigz -%d -p %d of the images' %.0f MB %.0f ms; setUndo %.2fx of it; goal <= 2x %s\n",
                level, threads, rawBytes / 1e6, pigzMs, undoMs / pigzMs, ok ? "ok" : "MISSED");

    // The network part: as inside setUndo, side files are not flushed one by one.
    const int pw = 6000, ph = 4000;
    MP_NN_CreateNetwork(5, 5, 1, 1, 20, 1, 3, 3, 1, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
    MP_NN_AllocTrainingImages(pw, ph);
    const size_t values = size_t(pw) * ph * 3;
    if (!MP_NN_GetTrainingSourceImage() || !MP_NN_GetTrainingTargetImage()) {
        std::printf("no training pair of %d x %d\n", pw, ph);
        return 1;
    }
    for (size_t i = 0; i < values; ++i) {
        MP_NN_GetTrainingSourceImage()[i] = (unsigned short)(i * 2654435761u >> 16);
        MP_NN_GetTrainingTargetImage()[i] = (unsigned short)(i * 40503u);
    }
    QTemporaryDir nnFolder;
    const QString xai = nnFolder.filePath(QStringLiteral("network.xai"));
    const QString dat = nnFolder.filePath(QStringLiteral("network.dat"));
    const QString datCopy = copies.filePath(QStringLiteral("network.dat"));
    const bool sync = BufferFileSync();
    SetBufferFileSync(false);
    bool exported = true, datCopied = true, moved = true;
    HDRPostProcessingDockWidget* dock = window.m_pPostProcessingDockWidget;
    // Written and copied in turns, each at least twice, the best of each:
    // pages the kernel has not handed out for a while cost it more on first
    // use (on this virtual machine many times more), which neither side
    // should pay alone because it happens to run first.
    double nnMs = 1e300, datCpMs = 1e300, firstNnMs = 0.0, firstCpMs = 0.0;
    for (int i = 0; i < std::max(runs, 2); ++i) {
        const double written = BestMs(1, [&] { return !QFileInfo::exists(dat) || QFile::remove(dat); },
                                      [&] { return dock->ExportNNToPath(xai); }, &exported);
        const double copiedMs = BestMs(1, [&] { return !QFileInfo::exists(datCopy) || QFile::remove(datCopy); },
                                       [&] { return QProcess::execute(QStringLiteral("cp"), { dat, datCopy }) == 0; },
                                       &datCopied);
        if (i == 0) {
            firstNnMs = written;
            firstCpMs = copiedMs;
        }
        nnMs = std::min(nnMs, written);
        datCpMs = std::min(datCpMs, copiedMs);
    }
    SetBufferFileSync(sync);
    const double datBytes = double(QFileInfo(dat).size());
    std::vector<char> from(size_t(datBytes), 1), to(size_t(datBytes), 0);
    const double memMs = BestMs(runs, [&] {
        std::memcpy(to.data(), from.data(), from.size());
        return to[to.size() / 2] == 1;
    }, &moved);
    QFile::remove(datCopy);
    MP_NN_ReleaseTrainingImages();
    MP_NN_ReleaseNetwork();
    if (!exported || !datCopied || datBytes < 2.0 * double(values) * 2.0) {
        std::printf("%s failed\n", !exported ? "network file" : "cp of the data file");
        return 1;
    }
    const double datMb = datBytes / 1e6;
    const bool nnOk = nnMs <= 1.5 * datCpMs;
    std::printf("network.dat %.0f MB (pair %.0f MB); written %.0f ms (%.0f MB/s, %.2fx cp), cp %.0f ms "
                "(%.0f MB/s), memcpy %.0f ms (%.0f MB/s); first turn %.0f ms against cp %.0f ms; goal <= 1.5x cp %s\n",
                datMb, double(values) * 4.0 / 1e6, nnMs, datMb / (nnMs / 1e3), nnMs / datCpMs, datCpMs,
                datMb / (datCpMs / 1e3), memMs, datMb / (memMs / 1e3), firstNnMs, firstCpMs, nnOk ? "ok" : "MISSED");

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("%s\n", ok && nnOk ? "all goals met" : "a goal was missed");
    return ok && nnOk ? 0 : 1;
}
