// Setting an undo point (the main window's setUndo: the project with its
// compressed side files into the user folder's "temp0/", the picture, the
// thumbnail, the timeline entry and the storage check) on a fused series of
// five 24 MP images, beside `cp -a` of the undo folder it wrote, in the same
// run. Throughput is the undo folder's bytes per second.
// Goal: setUndo within 2x the `cp -a` time.
//
// Data: the 24 MP photograph of the bench data (see bench_images.h).
// TARVO_BENCH_REPEAT runs (default 3) per row, the fastest reported.

#include "bench/bench_series_window.h"
#include "gui/docks/hdr_timeline_dock.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
    const bool ok = undoMs <= 2.0 * cpMs;
    std::printf("undo folder %.0f MB; setUndo %.0f ms (%.0f MB/s, %.2fx cp -a), cp -a %.0f ms (%.0f MB/s); "
                "goal <= 2x %s\n",
                mb, undoMs, mb / (undoMs / 1e3), undoMs / cpMs, cpMs, mb / (cpMs / 1e3), ok ? "ok" : "MISSED");

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("%s\n", ok ? "all goals met" : "a goal was missed");
    return ok ? 0 : 1;
}
