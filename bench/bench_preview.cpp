// The central preview's repaint in a 1920 x 1080 window: the label holding a
// 24 MP and a 50 MP pixmap at fit zoom, smooth scaling on and off, against a
// single-threaded memcpy of the visible bytes (view width x height x 4); the
// rescale after a zoom change beside it; and one brush-hover repaint.
// Goal: a repaint (once the scaled copy exists) within 3x the memcpy.

#include "bench/bench_images.h"
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure_series.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A photo-like picture: smooth gradients with a fine seeded texture.
QPixmap Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 28);
            row[x] = qRgb((x * 255 / w + n) & 255, (y * 255 / h + n) & 255, ((x + y) * 127 / (w + h) + 64 + n) & 255);
        }
    }
    return QPixmap::fromImage(image);
}

// Best time of runs calls of f, milliseconds.
double BestMs(int runs, const std::function<void()>& f)
{
    return benchimages::BestMs(runs, [&] {
        QElapsedTimer t;
        t.start();
        f();
        return double(t.nsecsElapsed()) / 1e6;
    });
}

// Counts the paint events a widget receives.
class CPaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

struct SWindow
{
    std::unique_ptr<QWidget> host;
    HDRImagePreview* preview = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 1920, 1080);

    SWindow win;
    win.host = std::make_unique<QWidget>();
    win.host->resize(1920, 1080);
    win.preview = new HDRImagePreview(win.host.get(), nullptr, nullptr);
    win.preview->setGeometry(0, 0, 1920, 1080);
    win.host->show();
    QApplication::processEvents();
    _QPreviewLabel* label = win.preview->previewLabel();
    CPaintCounter paints;
    label->installEventFilter(&paints);
    QWidget* view = win.preview->scrollArea()->viewport();
    const size_t viewBytes = size_t(view->width()) * size_t(view->height()) * 4;
    const benchimages::Image a(viewBytes / 2, 1);
    benchimages::Image b(viewBytes / 2, 2);
    const double copyMs = benchimages::MemcpyMs(a, b, 30);
    std::printf("view %d x %d, memcpy of its %zu bytes: %.3f ms (single thread)\n", view->width(), view->height(),
                viewBytes, copyMs);

    bool ok = true;
    struct SSize
    {
        const char* name;
        int w, h;
    };
    for (const SSize& s : {SSize{"24 MP", 6000, 4000}, SSize{"50 MP", 8660, 5774}}) {
        const QPixmap picture = Picture(s.w, s.h);
        win.preview->setImage(picture);
        win.preview->checkFitToScreen();
        QApplication::processEvents();
        for (int smooth : {1, 0}) {
            MP_UI_SetDisplayQuality(smooth);
            label->repaint();   // builds the scaled copy
            const int before = paints.count;
            const double paintMs = BestMs(20, [&] { label->repaint(); });
            if (paints.count - before != 20) {
                std::printf("the label was not repainted (%d paints of 20)\n", paints.count - before);
                return 1;
            }
            // a zoom step and back: the copy is rebuilt at each repaint
            const int fit = win.preview->zoom();
            bool flip = false;
            const double rescaleMs = BestMs(6, [&] {
                flip = !flip;
                win.preview->zoomSlider()->setValueSilently(flip ? fit - 1 : fit);
                win.preview->resizeLabel(true);
                label->repaint();
            });
            win.preview->zoomSlider()->setValueSilently(fit);
            win.preview->resizeLabel(true);
            const bool pass = paintMs <= 3.0 * copyMs;
            ok = ok && pass;
            std::printf("%s at fit %d %% (label %d x %d), smooth %s: repaint %.3f ms = %.2fx memcpy, goal <= 3x %s; "
                        "rescale after a zoom change %.2f ms\n",
                        s.name, fit, label->width(), label->height(), smooth ? "on " : "off", paintMs,
                        paintMs / copyMs, pass ? "ok" : "MISSED", rescaleMs);
        }
    }

    // One brush-hover repaint: the stamp's old and new squares only.
    {
        CExposureSeries series;
        series.m_iWidth = 6000;
        series.m_iHeight = 4000;
        MP_UI_SetDisplayQuality(1);
        win.preview->setBrushMode(true, QCursor(), 1.0f, 1.0f, 255, 0, 0);
        label->repaint();
        int x = 400;
        const int before = paints.count;
        const double hoverMs = BestMs(30, [&] {
            x = x == 400 ? 410 : 400;
            QMouseEvent move(QEvent::MouseMove, QPointF(x, 300), QPointF(label->mapToGlobal(QPoint(x, 300))),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(label, &move);
            QApplication::processEvents();
        });
        if (paints.count - before != 30) {
            std::printf("the hover stamp was not repainted (%d paints of 30)\n", paints.count - before);
            return 1;
        }
        const double fullMs = BestMs(10, [&] { label->repaint(); });
        std::printf("brush hover (stamp %.0f px): %.3f ms; full repaint in brush mode %.3f ms\n", label->stampSide(),
                    hoverMs, fullMs);
        win.preview->setBrushMode(false, QCursor(), 1.0f, 1.0f, 0, 0, 0);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("%s\n", ok ? "all goals met" : "a goal was missed");
    return ok ? 0 : 1;
}
