// Saving and opening a project of five 24 MP images through the main window,
// buffer compression off and on, beside `cp -a` of the same data folder in the
// same run. Save: writeProject (INI and data folder under temporary names,
// then the swap). Open: the check of the project files and the participants'
// reading (IProject::LoadAll into a fresh series), i.e. the reader without the
// fusion it runs afterwards. Throughput is the data folder's bytes per second.
// Goal: save and open each within 2x the peer: `cp -a` without compression;
// compressed, the copy leaves out the compression work, so the peer is pigz
// at the same level and threads over the same pixel bytes (pigz -d to open).
//
// Data: the 24 MP photograph of the bench data (see bench_images.h).
// TARVO_BENCH_REPEAT runs (default 2) per row, the fastest reported.

#include "bench/bench_series_window.h"
#include "model/project.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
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
        // Compressed, the copy leaves out the compression work: the peer is
        // pigz at the same level and threads over the same pixel bytes (and
        // pigz -d for the open).
        double saveRef = cpMs, openRef = cpMs;
        if (compression) {
            const QString pigz = QStandardPaths::findExecutable(QStringLiteral("pigz"));
            const QString raw = folder.filePath(QStringLiteral("images.raw"));
            const QString gz = folder.filePath(QStringLiteral("images.gz"));
            const int threads = MP_GetMultithreadCompression() ? MP_GetThreadCount() : 1;
            const double rawBytes = pigz.isEmpty() ? 0.0 : benchwindow::WriteSeriesPixels(window, raw);
            saveRef = openRef = -1.0;
            if (rawBytes > 0.0) {
                saveRef = benchwindow::ShellMs(runs, QStringLiteral("'%1' -%2 -p %3 -c '%4' > '%5'")
                                                         .arg(pigz)
                                                         .arg(std::max(1, MP_GetCompressionLevel()))
                                                         .arg(threads)
                                                         .arg(raw, gz));
                openRef = benchwindow::ShellMs(
                    runs, QStringLiteral("'%1' -d -p %2 -c '%3' > '%4'").arg(pigz).arg(threads).arg(gz, raw));
            }
            QFile::remove(raw);
            QFile::remove(gz);
            if (saveRef <= 0.0 || openRef <= 0.0) {
                std::printf("pigz %s: the compressed rows are not judged\n", pigz.isEmpty() ? "is missing" : "failed");
                return 1;
            }
            std::printf("compression on, like with like: pigz -%d -p %d of the images' %.0f MB %.0f ms, pigz -d "
                        "%.0f ms\n",
                        std::max(1, MP_GetCompressionLevel()), threads, rawBytes / 1e6, saveRef, openRef);
        }
        const bool pass = saveMs <= 2.0 * saveRef && openMs <= 2.0 * openRef;
        ok = ok && pass;
        std::printf("compression %s: data folder %.0f MB; save %.0f ms (%.0f MB/s, %.2fx cp -a, %.2fx peer), "
                    "open %.0f ms (%.0f MB/s, %.2fx cp -a, %.2fx peer), cp -a %.0f ms (%.0f MB/s); goal <= 2x "
                    "peer %s\n",
                    compression ? "on " : "off", mb, saveMs, mb / (saveMs / 1e3), saveMs / cpMs, saveMs / saveRef,
                    openMs, mb / (openMs / 1e3), openMs / cpMs, openMs / openRef, cpMs, mb / (cpMs / 1e3),
                    pass ? "ok" : "MISSED");
    }
    MP_UI_SetBufferCompression(1);

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("%s\n", ok ? "all goals met" : "a goal was missed");
    return ok ? 0 : 1;
}
