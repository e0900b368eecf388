// The crop window's refresh per pointer move: the fused result of five 24 MP
// images shown in the crop window of a 1920 x 1080 screen (the window 80 % of
// it), the crop rectangle dragged by its move handle one pointer move at a
// time (each move renders the preview and the crop into the label). Beside it,
// in the same run: OpenCV's nearest-neighbour resize of the same image to the
// label's picture size (python3-opencv) and a memcpy of the label's bytes.
// Goal: the median refresh within 1.5x the OpenCV resize.
// Exits 1 when the data is missing or the goal is missed; without OpenCV the
// goal is not judged.
//
// Data: the 24 MP photograph of the bench data (see bench_images.h).
// TARVO_BENCH_REPEAT pointer moves (default 100).

#include "bench/bench_series_window.h"
#include "bench/bench_tools.h"
#include "engine/display/mp_render.h"
#include "gui/tools/crop/crop_label.h"
#include "gui/tools/tool_windows.h"
#include "model/exposure_services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Nearest-neighbour resize of a w x h RGB48 image to tw x th, best of 10.
const char* const kOpenCVResizeScript = R"(
import sys, time, json, cv2, numpy as np
path, w, h, tw, th, threads = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
cv2.setNumThreads(threads)
img = np.fromfile(path, dtype=np.uint16).reshape(h, w, 3)
best = 1e30
for _ in range(10):
    t = time.perf_counter()
    out = cv2.resize(img, (tw, th), interpolation=cv2.INTER_NEAREST)
    best = min(best, (time.perf_counter() - t) * 1000.0)
print(json.dumps({"ms": best}))
)";

double CropBenchMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void SendCropMouse(QWidget* label, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), label->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(label, &e);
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
    window.show();
    window.updateDockWidgets(1);
    // the full-size result, not the preview
    ExposureServices::SetPreviewMode(false);
    if (!window.m_pExposureSeries->CalcHDR(true, true)) {
        std::printf("the series was not fused\n");
        return 1;
    }
    int rw = 0, rh = 0;
    const unsigned short* result = window.getDisplayedImage(&rw, &rh);
    CCropWindow* crop = window.m_pCropWindow;
    if (!result || !crop) {
        std::printf("no fused result or no crop window\n");
        return 1;
    }

    // The window of the 1920 x 1080 screen class, whatever screen Qt reports.
    crop->m_iHandleSize = 4;
    crop->m_iWidth = 1536;
    crop->m_iHeight = 864;
    crop->setFixedSize(1536, 864);
    crop->Reset(true, false);
    crop->show();
    QApplication::processEvents();
    crop->SetAspect(CAspectRatio::eFREE);
    Helper::CClampedRectF rel;
    rel.Set(0.2f, 0.2f, 0.6f, 0.6f);
    CCropSelection* selection = crop->m_pLabel->m_pSelection;
    selection->SetRelativeRect(rel);
    crop->Refresh(3);
    const int u = crop->m_iHandleSize;
    const int pw = crop->m_pLabel->width() - 4 * u, ph = crop->m_pLabel->height() - 4 * u;
    std::printf("result %d x %d (%.1f MP), %d threads; label %d x %d, picture area %d x %d\n", rw, rh,
                double(rw) * rh / 1e6, MP_GetThreadCount(), crop->m_pLabel->width(), crop->m_pLabel->height(), pw, ph);
    if (pw <= 0 || ph <= 0 || !selection->HasCrop()) {
        std::printf("the crop window shows no picture\n");
        return 1;
    }

    // One drag of the move handle, the pointer going back and forth.
    const int moves = benchwindow::Repeats(100);
    QWidget* label = crop->m_pLabel;
    QPoint at = selection->m_pHandles[CCropSelection::eMOVE_HANDLE]->m_Position;
    SendCropMouse(label, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    SendCropMouse(label, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    const QPoint start = selection->m_rectCrop.GetRect().topLeft();
    std::vector<double> times;
    bool moved = false;
    for (int i = 0; i < moves; ++i) {
        at += QPoint((i / 10) % 2 ? -3 : 3, (i / 10) % 2 ? -2 : 2);
        QElapsedTimer t;
        t.start();
        SendCropMouse(label, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        moved = moved || selection->m_rectCrop.GetRect().topLeft() != start;
    }
    SendCropMouse(label, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    if (!moved) {
        std::printf("the pointer moves did not move the crop\n");
        return 1;
    }
    const double refreshMs = CropBenchMedian(times);

    // The render alone, into a buffer of the label's picture size.
    std::vector<unsigned int> rendered(size_t(pw) * ph);
    const Helper::CClampedRectF shown = selection->GetRelativeRect();
    const double renderMs = benchimages::BestMs(20, [&] {
        QElapsedTimer t;
        t.start();
        MP_UI_RenderCropPreview(pw, ph, rendered.data(), rw, rh, result, shown.Left(), shown.Top(), shown.Right(),
                                shown.Bottom(), nullptr, nullptr, nullptr, nullptr);
        return double(t.nsecsElapsed()) / 1e6;
    });

    // memcpy of the label's bytes.
    std::vector<unsigned int> from(size_t(pw) * ph, 0x11223344u), to(size_t(pw) * ph);
    const double copyMs = benchimages::BestMs(20, [&] {
        QElapsedTimer t;
        t.start();
        std::memcpy(to.data(), from.data(), from.size() * sizeof(unsigned int));
        return double(t.nsecsElapsed()) / 1e6;
    });

    // OpenCV's nearest-neighbour resize of the same image to the same size.
    double cvMs = -1.0;
    const QString python = QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QString();
    QTemporaryDir dir;
    if (!python.isEmpty() && dir.isValid()) {
        QFile raw(dir.filePath(QStringLiteral("image.u16"))), script(dir.filePath(QStringLiteral("resize.py")));
        if (raw.open(QIODevice::WriteOnly) && script.open(QIODevice::WriteOnly)) {
            raw.write(reinterpret_cast<const char*>(result), qint64(rw) * rh * 3 * 2);
            raw.close();
            script.write(kOpenCVResizeScript);
            script.close();
            QString text;
            const int threads = MP_GetThreadCount();
            if (RunProgram(python,
                           { script.fileName(), raw.fileName(), QString::number(rw), QString::number(rh),
                             QString::number(pw), QString::number(ph), QString::number(threads) },
                           threads, &text) >= 0.0)
                cvMs = QJsonDocument::fromJson(text.trimmed().section('\n', -1).toUtf8())
                           .object()
                           .value(QStringLiteral("ms"))
                           .toDouble(-1.0);
        }
    }

    std::printf("\n%-44s %10s %10s\n", "", "ms", "ratio");
    std::printf("%-44s %10.2f\n", "Refresh per pointer move (median)", refreshMs);
    std::printf("%-44s %10.2f\n", "  of it the render alone (best)", renderMs);
    std::printf("%-44s %10.2f %10.2f\n", "memcpy of the label's bytes", copyMs, refreshMs / std::max(copyMs, 1e-6));
    bool ok = true;
    if (cvMs <= 0.0) {
        std::printf("%-44s %10s  (OpenCV not available: not judged)\n", "OpenCV resize, nearest neighbour", "-");
    } else {
        ok = refreshMs <= 1.5 * cvMs;
        std::printf("%-44s %10.2f %10.2f%s\n", "OpenCV resize, nearest neighbour", cvMs, refreshMs / cvMs,
                    ok ? "" : "  (goal 1.5x missed)");
    }
    crop->hide();

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("\nGoals: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
