// The post-processing dock's LUT style browser over 20 saved styles (17-point
// ".cube" files) on the preview-size image of a fused five-image series of
// the bench photograph: the time from the button until the browser opens,
// per tile, beside chain runs with a loaded style in the same run. Goal: a
// tile within 10 % of a chain run, both timed the same way (a pass of 20 as a
// whole, the fastest pass); the best single chain run is printed beside it.
//
// Second part: the 8-bit tile conversion of the displayed image beside a
// memcpy of its 16-bit bytes. Goal: within 2x the memcpy.
//
// TARVO_BENCH_REPEAT runs (default 3) per row, the fastest reported.

#include "bench/bench_series_window.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_preview_browser_tiles.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/windows/variant_browser.h"
#include "model/postprocessing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A 17-point style: a gamma curve per channel, different for each k.
bool WriteBenchStyle(const QString& path, int k)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "LUT_3D_SIZE 17\n";
    const double g[3] = {0.6 + 0.04 * k, 1.0, 1.4 - 0.03 * k};
    for (int b = 0; b < 17; ++b)
        for (int gr = 0; gr < 17; ++gr)
            for (int r = 0; r < 17; ++r) {
                const int v[3] = {r, gr, b};
                for (int c = 0; c < 3; ++c) {
                    text += QByteArray::number(std::pow(v[c] / 16.0, g[c]), 'f', 6);
                    text += c < 2 ? ' ' : '\n';
                }
            }
    return f.write(text) == text.size();
}

} // namespace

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
    window.show();
    if (!g_Options.m_bPreviewMode)
        window.previewModeToggled(true);
    CPostProcessing setting;
    window.m_pCurrentPostProcessing = &setting;
    window.updateDockWidgets(3);
    HDRPostProcessingDockWidget& dock = *window.m_pPostProcessingDockWidget;
    dock.setPostProcessing(&setting);
    window.recalculateSeries(false, false);
    dock.requestPostProcessingRun();

    QTemporaryDir styles;
    constexpr int kStyles = 20;
    for (int k = 0; k < kStyles; ++k)
        if (!WriteBenchStyle(styles.filePath(QStringLiteral("style %1.cube").arg(k, 2, 10, QLatin1Char('0'))), k))
            return 1;
    dock.setLUTDatabasePath(styles.path());
    dock.fillLUTComboBox();
    if (dock.m_pLUTComboBox->count() != kStyles + 2) {
        std::printf("the style list holds %d entries, not %d\n", dock.m_pLUTComboBox->count() - 2, kStyles);
        return 1;
    }
    int rw = 0, rh = 0;
    if (!window.getDisplayedImage(&rw, &rh)) {
        std::printf("no displayed image\n");
        return 1;
    }

    // One chain run with a loaded style.
    dock.m_pLUTComboBox->setCurrentIndex(5);
    // requestPostProcessingRun is synchronous: the best time of a run.
    double chainBest = 1e30;
    for (int r = 0; r < runs * 3; ++r) {
        QElapsedTimer t;
        t.start();
        dock.requestPostProcessingRun();
        chainBest = std::min(chainBest, double(t.nsecsElapsed()) / 1e6);
    }

    // The same statistic as the browser's: a pass of one chain run per
    // style timed as a whole, the fastest pass.
    double passBest = 1e30;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < kStyles; ++k)
            dock.requestPostProcessingRun();
        passBest = std::min(passBest, double(t.nsecsElapsed()) / 1e6 / kStyles);
    }

    // The browser run until the browser opens, aborted there.
    double browserBest = 1e30;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        double openedMs = -1.0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* b = qobject_cast<HDRAlgorithmBrowser*>(QApplication::activeModalWidget());
            if (b && b->isVisible() && openedMs < 0.0) {
                openedMs = double(t.nsecsElapsed()) / 1e6;
                b->abort();
            }
        });
        poll.start(0);
        // From no LUT: no question about losing the current one.
        dock.clearLUT();
        dock.m_pLUTComboBox->setCurrentIndex(0);
        t.start();
        dock.lutBrowserButtonClicked();
        poll.stop();
        if (openedMs < 0.0)
            return 1;
        browserBest = std::min(browserBest, openedMs);
    }
    const double tileMs = browserBest / kStyles;
    bool ok = tileMs <= 1.10 * passBest;
    // Judged like with like: the browser's pass of 20 against a pass of 20
    // chain runs (the best single run is printed beside it).
    std::printf("LUT style browser over %d styles on the %d x %d preview image (photograph %d x %d, %d threads): "
                "%.2f ms until it opens = %.2f ms per tile; one chain run with a style at best %.2f ms = %.2fx\n",
                kStyles, rw, rh, w, h, MP_GetThreadCount(), browserBest, tileMs, chainBest, tileMs / chainBest);
    std::printf("%d chain runs with a style timed as one pass: %.2f ms per run; a tile = %.2fx of it, goal <= 1.10x %s\n",
                kStyles, passBest, tileMs / passBest, ok ? "ok" : "MISSED");

    // The tile conversion beside a memcpy of the 16-bit bytes.
    const unsigned short* shown = window.getDisplayedImage(&rw, &rh);
    const size_t n = size_t(rw) * size_t(rh) * 3;
    std::vector<unsigned char> tile(n);
    std::vector<unsigned short> copy(n);
    double convertBest = 1e30, copyBest = 1e30;
    for (int r = 0; r < 20; ++r) {
        QElapsedTimer t;
        t.start();
        PreviewBrowserTileBytes(shown, tile.data(), n);
        convertBest = std::min(convertBest, double(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(tile.data());
        t.restart();
        std::memcpy(copy.data(), shown, n * sizeof(unsigned short));
        copyBest = std::min(copyBest, double(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(copy.data());
    }
    std::printf("tile conversion of %d x %d: %.3f ms; memcpy of its %zu bytes of 16 bit %.3f ms = %.2fx, "
                "goal <= 2x %s\n",
                rw, rh, convertBest, n * sizeof(unsigned short), copyBest, convertBest / copyBest,
                convertBest <= 2.0 * copyBest ? "ok" : "MISSED");
    ok = ok && convertBest <= 2.0 * copyBest;

    window.m_pCurrentPostProcessing = nullptr;
    dock.setPostProcessing(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
