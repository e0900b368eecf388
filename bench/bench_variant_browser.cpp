// The variant browser's frame (calcView: background, a full grid of 512
// previews of 320 x 213 with their frames and captions, pixmap for the label)
// at 1728 x 864 on a 1920 x 1080 screen, beside a single-threaded memcpy of
// the previews' and the frame's bytes in the same run.
// Goal: a frame within 2x that memcpy.

#include "bench/bench_images.h"
#include "bench/bench_viewer_common.h"
#include "engine/runtime/mp_settings.h"
#include "gui/windows/variant_browser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchviewers::UseOffscreenScreen(1920, 1080);
    QApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 1920, 1080);

    HDRAlgorithmBrowser browser;
    const QSize view = browser.viewSize();
    if (view != QSize(1728, 864)) {
        std::printf("the picture is %d x %d, not 1728 x 864 (no 1920 x 1080 screen)\n", view.width(), view.height());
        return 1;
    }
    constexpr int kCount = c_iVariantBrowserMax, kW = 320, kH = 213;
    const size_t previewBytes = size_t(kW) * kH * 3;
    std::vector<unsigned char> previews(previewBytes * kCount);
    QStringList names;
    for (int i = 0; i < kCount; ++i) {
        unsigned char* p = previews.data() + previewBytes * size_t(i);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                unsigned char* px = p + (size_t(y) * kW + x) * 3;
                px[0] = (unsigned char)(x + i);
                px[1] = (unsigned char)(y * 2);
                px[2] = (unsigned char)((x * y + i) >> 3);
            }
        browser.setVariantImage(p, i, kW, kH);
        names << QStringLiteral("Variante %1").arg(i + 1);
    }
    browser.setVariantCount(kCount);
    browser.setVariantNames(names);
    browser.setReference(3);
    browser.show();   // measures the frame time and sets the rate
    browser.frameTimer()->stop();
    for (int k = 0; k < 200; ++k)   // every tile grown to its full size
        browser.calcView();

    const size_t frameBytes = size_t(view.width()) * size_t(view.height()) * 4;
    const size_t bytes = previews.size() + frameBytes;
    const benchimages::Image a(bytes / 2 + 1, 1);
    benchimages::Image b(bytes / 2 + 1, 2);
    const double copyMs = benchimages::MemcpyMs(a, b, 10);
    const double frameMs = benchimages::BestMs(20, [&] {
        QElapsedTimer t;
        t.start();
        browser.calcView();
        return double(t.nsecsElapsed()) / 1e6;
    });
    const bool pass = frameMs <= 2.0 * copyMs;
    std::printf("variant browser frame %d x %d, %d previews of %d x %d (grid %d x %d): %.3f ms (best of 20); "
                "memcpy of the previews' and the frame's %zu bytes %.3f ms (single thread) = %.2fx, goal <= 2x %s; "
                "animation rate %.2f ms\n",
                view.width(), view.height(), kCount, kW, kH, browser.grid().width(), browser.grid().height(), frameMs,
                bytes, copyMs, frameMs / copyMs, pass ? "ok" : "MISSED", double(browser.rate()));
    browser.hide();

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("%s\n", pass ? "all goals met" : "a goal was missed");
    return pass ? 0 : 1;
}
