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

#include "bench/bench_images.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/exposure_series.h"
#include "model/project.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

double BestMs(int runs, const std::function<bool()>& f, bool* ok)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        *ok = f() && *ok;
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

qint64 FolderBytes(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

// Exposure i: the photograph with a brightness step, as a FreeImage bitmap.
FIBITMAP* Variant(const benchimages::Image& img, int w, int h, int i)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<unsigned short*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        const unsigned short* src = img.data() + size_t(y) * w * 3;
        for (int x = 0; x < w * 3; ++x)
            line[x] = (unsigned short)std::min(65535, int(src[x]) * (4 + i) / 6);
    }
    return bmp;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME_FOR_TESTS", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QString input;
    benchimages::Image img;
    int w = 0, h = 0;
    FreeImage_Initialise(FALSE);
    if (!benchimages::StartPhotoBench(input, img, w, h))
        return 1;
    const int runs = std::max(1, qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT") > 0
                                     ? qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT")
                                     : 2);

    HDRMainWindow window(0, QString(), QStringLiteral("Windows (x64 Client)"));
    if (!window.prepareExposureSeries())
        return 1;
    for (int i = 0; i < 5; ++i) {
        SExp e;
        e.strFilePath = QStringLiteral("/photos/shot_%1.tif").arg(i + 1);
        e.pBitmap = Variant(img, w, h, i);
        if (e.pBitmap)
            window.m_pExposureSeries->AddExposure(e);
        if (window.m_pExposureSeries->m_vExposures.size() != i + 1) {
            std::printf("the series could not take image %d\n", i + 1);
            return 1;
        }
    }
    img.clear();
    img.shrink_to_fit();
    window.m_pExposureSeries->SelectMiddleMaster();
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
