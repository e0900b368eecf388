#pragma once
// Shared by the benches that run the main window over a series of five
// 24 MP images: the series built from the bench photograph, the fastest of a
// number of timed runs and the bytes below a folder.

#include "model/system_info.h"
#include "bench/bench_images.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/exposure_series.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace benchwindow {

// The fastest of runs calls of f in ms; prepare runs untimed before each.
inline double BestMs(int runs, const std::function<bool()>& prepare, const std::function<bool()>& f, bool* ok)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        *ok = prepare() && *ok;
        QElapsedTimer t;
        t.start();
        *ok = f() && *ok;
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

inline double BestMs(int runs, const std::function<bool()>& f, bool* ok)
{
    return BestMs(runs, [] { return true; }, f, ok);
}

inline qint64 FolderBytes(const QString& folder)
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
inline FIBITMAP* Variant(const benchimages::Image& img, int w, int h, int i)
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

// The window's series: five variants of the photograph (freed afterwards),
// the middle one the master. False with a line on the output on failure.
inline bool MakeFiveImageSeries(HDRMainWindow& window, benchimages::Image& img, int w, int h)
{
    if (!window.prepareExposureSeries())
        return false;
    for (int i = 0; i < 5; ++i) {
        SExp e;
        e.strFilePath = QStringLiteral("/photos/shot_%1.tif").arg(i + 1);
        e.pBitmap = Variant(img, w, h, i);
        if (e.pBitmap)
            window.m_pExposureSeries->AddExposure(e);
        if (window.m_pExposureSeries->m_vExposures.size() != i + 1) {
            std::printf("the series could not take image %d\n", i + 1);
            return false;
        }
    }
    img.clear();
    img.shrink_to_fit();
    window.m_pExposureSeries->SelectMiddleMaster();
    return true;
}

// The series' pixel bytes (RGB48 rows of every loaded exposure) into one
// file at path; their count, 0 on failure.
inline double WriteSeriesPixels(const HDRMainWindow& window, const QString& path)
{
    QFile out(path);
    bool rows = out.open(QIODevice::WriteOnly);
    double bytes = 0.0;
    for (const CExposure* e : window.m_pExposureSeries->m_vExposures) {
        if (!rows || !e || !e->m_pImage || e->m_iWidth <= 0 || e->m_iHeight <= 0)
            return 0.0;
        const qint64 n = qint64(e->m_iWidth) * e->m_iHeight * 6;
        rows = out.write(reinterpret_cast<const char*>(e->m_pImage), n) == n;
        bytes += double(n);
    }
    return rows ? bytes : 0.0;
}

// Best time of `runs` runs of the shell command (-1 when one fails).
inline double ShellMs(int runs, const QString& command)
{
    bool ok = true;
    const double ms = BestMs(runs, [&] {
        return QProcess::execute(QStringLiteral("sh"), { QStringLiteral("-c"), command }) == 0;
    }, &ok);
    return ok ? ms : -1.0;
}

// TARVO_BENCH_REPEAT, else the default.
inline int Repeats(int fallback)
{
    const int runs = qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT");
    return runs > 0 ? runs : fallback;
}

// Offscreen Qt (unless a platform is set) and a user folder of its own in
// home; before the QApplication is made.
inline void PrepareEnvironment(const QTemporaryDir& home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME_FOR_TESTS", home.path().toLocal8Bit());
}

// The main window with the five-image series of the bench photograph (its
// size in *w, *h); null when the data or the series is missing.
inline std::unique_ptr<HDRMainWindow> StartSeriesWindow(int* w, int* h)
{
    QString input;
    benchimages::Image img;
    FreeImage_Initialise(FALSE);
    if (!benchimages::StartPhotoBench(input, img, *w, *h))
        return nullptr;
    auto window = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
    if (!MakeFiveImageSeries(*window, img, *w, *h))
        return nullptr;
    return window;
}

} // namespace benchwindow
