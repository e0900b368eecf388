// Saving and opening a project of five 24 MP images through the main window,
// buffer compression off and on, beside `cp -a` of the same data folder in the
// same run. Save: writeProject (INI and data folder under temporary names,
// then the swap). Open: the check of the project files and the participants'
// reading (IProject::LoadAll into a fresh series), i.e. the reader without the
// fusion it runs afterwards. Throughput is the data folder's bytes per second.
// Goal: save and open each within 2x the `cp -a` time.
//
// Data: the 24 MP photograph of the bench data (see bench_images.h).
// TARVO_BENCH_REPEAT runs (default 2) per row, the fastest reported.

#include "bench/bench_series_window.h"
#include "model/project.h"

#include <QApplication>
#include <QProcess>
#include <QSettings>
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
    const int runs = benchwindow::Repeats(2);
    std::printf("5 images of %d x %d (%.1f MP), %d threads\n", w, h, double(w) * h / 1e6, MP_GetThreadCount());

    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("bench.tarvoProject"));
    const QString data = HDRMainWindow::projectDataFolder(project);
    const QString copy = folder.filePath(QStringLiteral("copy"));
    bool ok = true;
    for (int compression : { 0, 1 }) {
        MP_UI_SetBufferCompression(compression);
        bool saved = true, opened = true, copied = true;
        const double saveMs = BestMs(runs, [&] {
            window.m_strProjectPath = project;
            std::fflush(stdout);
            return window.writeProject();
        }, &saved);
        const double bytes = double(FolderBytes(data));
        const double cpMs = BestMs(runs, [&] {
            QDir(copy).removeRecursively();
            return QProcess::execute(QStringLiteral("cp"), { QStringLiteral("-a"), data, copy }) == 0;
        }, &copied);
        QDir(copy).removeRecursively();
        const double openMs = BestMs(runs, [&] {
            if (window.checkProjectFiles(project) != HDRMainWindow::ePC_OK)
                return false;
            delete window.m_pExposureSeries;
            window.m_pExposureSeries = new CExposureSeries();
            QSettings ini(project, QSettings::IniFormat);
            IProject::LoadAll(&ini, data);
            return window.m_pExposureSeries->m_vExposures.size() == 5;
        }, &opened);
        if (!saved || !opened || !copied) {
            std::printf("compression %s: %s failed\n", compression ? "on" : "off",
                        !saved ? "the save" : !opened ? "the open" : "cp -a");
            return 1;
        }
        const double mb = bytes / 1e6;
        const bool pass = saveMs <= 2.0 * cpMs && openMs <= 2.0 * cpMs;
        ok = ok && pass;
        std::printf("compression %s: data folder %.0f MB; save %.0f ms (%.0f MB/s, %.2fx cp -a), "
                    "open %.0f ms (%.0f MB/s, %.2fx cp -a), cp -a %.0f ms (%.0f MB/s); goal <= 2x %s\n",
                    compression ? "on " : "off", mb, saveMs, mb / (saveMs / 1e3), saveMs / cpMs, openMs,
                    mb / (openMs / 1e3), openMs / cpMs, cpMs, mb / (cpMs / 1e3), pass ? "ok" : "MISSED");
    }
    MP_UI_SetBufferCompression(1);

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("%s\n", ok ? "all goals met" : "a goal was missed");
    return ok ? 0 : 1;
}
