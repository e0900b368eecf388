// The history viewer's frame (calcView: background, eleven thumbnails with
// their reflections, time line, pixmap for the label) at 1728 x 864 on a
// 1920 x 1080 screen, beside a single-threaded memcpy of the frame's bytes.
// Goal: a frame within 8x the memcpy, so that the fastest frame step
// (16.66 ms) is chosen on this machine.

#include "bench/bench_images.h"
#include "bench/bench_viewer_common.h"
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_history_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstdio>

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchviewers::UseOffscreenScreen(1920, 1080);
    QApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 1920, 1080);

    HDRHistoryView view;
    const int W = view.m_iViewWidth, H = view.m_iViewHeight;
    if (W != 1728 || H != 864) {
        std::printf("the picture is %d x %d, not 1728 x 864 (no 1920 x 1080 screen)\n", W, H);
        return 1;
    }
    // Twenty entries with thumbnails of the store's size (about 50000 pixels).
    QTemporaryDir dir;
    QImage thumb(258, 194, QImage::Format_RGB32);
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            thumb.setPixel(x, y, qRgb(x, y, (x * y) & 255));
    for (int i = 1; i <= 20; ++i) {
        const QString entry = dir.filePath(QStringLiteral("hist_%1.ini").arg(i, 9, 10, QLatin1Char('0')));
        if (!thumb.save(HDRHistoryView::thumbnailPathOf(entry))) {
            std::printf("cannot write the thumbnails in %s\n", qPrintable(dir.path()));
            return 1;
        }
        view.m_lstImageEntries.append(entry);
    }
    view.m_fImageMax = 19.0f;
    view.m_fImagePos = view.m_fImageTarget = 10.3f;
    view.m_fSyncTime = 16.66f;
    view.calcView();   // thumbnails into the cache

    const size_t bytes = size_t(W) * size_t(H) * 4;
    const benchimages::Image a(bytes / 2, 1);
    benchimages::Image b(bytes / 2, 2);
    const double copyMs = benchimages::MemcpyMs(a, b, 30);
    bool flip = false;
    const double frameMs = benchimages::BestMs(30, [&] {
        flip = !flip;
        view.m_fImageTarget = flip ? 10.8f : 10.3f;   // the strip moves between frames
        QElapsedTimer t;
        t.start();
        view.calcView();
        return double(t.nsecsElapsed()) / 1e6;
    });
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i) {
        view.calcView();
        sum += view.m_pViewLabel->m_fRenderTime;
    }
    const float period = HDRHistoryView::chooseSyncTime(sum / 5.0f * 1.5f);
    const bool pass = frameMs <= 8.0 * copyMs;
    std::printf("history frame %d x %d with 11 thumbnails: %.3f ms (best of 30); memcpy of its %zu bytes %.3f ms "
                "(single thread) = %.2fx, goal <= 8x %s; frame step chosen %.2f ms\n",
                W, H, frameMs, bytes, copyMs, frameMs / copyMs, pass ? "ok" : "MISSED", double(period));

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("%s\n", pass ? "all goals met" : "a goal was missed");
    return pass ? 0 : 1;
}
