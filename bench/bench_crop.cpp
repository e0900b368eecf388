// The crop window's refresh per pointer move: the fused result of five 24 MP
// images shown in the crop window of a 1920 x 1080 screen (the window 80 % of
// it), the crop rectangle dragged by its move handle one pointer move at a
// time (each move composes the label's picture from the plain and greyed
// pictures the label keeps; reported apart: the first refresh after a change,
// which renders those two again). Beside it,
// in the same run: OpenCV's nearest-neighbour resize of the same image to the
// label's picture size (python3-opencv) and a memcpy of the label's bytes.
// Goal: the median refresh within 1.5x the OpenCV resize's median.
//
// Then the compare dock's refresh per pointer move over its picture, at the
// dock's size on each screen class (small, medium, large), comparing the
// master exposure with the fused result, display gamma off and on; beside it
// OpenCV's nearest-neighbour resize of both images to the picture's size plus
// cv2.LUT of both, and a memcpy of the picture's bytes. Same goal.
// Exits 1 when the data is missing or the goal is missed; without OpenCV the
// goal is not judged.
//
// Data: the 24 MP photograph of the bench data (see bench_images.h).
// TARVO_BENCH_REPEAT pointer moves (default 100).

#include "bench/bench_series_window.h"
#include "bench/bench_tools.h"
#include "engine/display/mp_render.h"
#include "engine/runtime/mp_settings.h"
#include "gui/tools/compare/compare_dock.h"
#include "gui/tools/crop/crop_label.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/tools/tool_windows.h"
#include "model/exposure_services.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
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

// Nearest-neighbour resize of a w x h RGB48 image to tw x th: the median of 60
// (beside the refresh's median) and the best.
const char* const kOpenCVResizeScript = R"(
import sys, time, json, cv2, numpy as np
path, w, h, tw, th, threads = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
cv2.setNumThreads(threads)
img = np.fromfile(path, dtype=np.uint16).reshape(h, w, 3)
times = []
for _ in range(60):
    t = time.perf_counter()
    out = cv2.resize(img, (tw, th), interpolation=cv2.INTER_NEAREST)
    times.append((time.perf_counter() - t) * 1000.0)
times.sort()
print(json.dumps({"ms": times[len(times) // 2], "best": times[0]}))
)";

// Nearest-neighbour resize of two w x h RGB48 images to tw x th, then a LUT
// on the high bytes of both, best of 10.
const char* const kOpenCVCompareScript = R"(
import sys, time, json, cv2, numpy as np
a, b, w, h, tw, th, threads = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
cv2.setNumThreads(threads)
A = np.fromfile(a, dtype=np.uint16).reshape(h, w, 3)
B = np.fromfile(b, dtype=np.uint16).reshape(h, w, 3)
lut = (np.power(np.arange(256) / 255.0, 1.0 / 2.2) * 255.0).astype(np.uint8)
best = 1e30
for _ in range(10):
    t = time.perf_counter()
    ra = cv2.resize(A, (tw, th), interpolation=cv2.INTER_NEAREST)
    rb = cv2.resize(B, (tw, th), interpolation=cv2.INTER_NEAREST)
    oa = cv2.LUT((ra >> 8).astype(np.uint8), lut)
    ob = cv2.LUT((rb >> 8).astype(np.uint8), lut)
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

// Writes the w x h RGB48 image to path; false on failure.
bool WriteCompareRaw(const QString& path, const unsigned short* image, int w, int h)
{
    QFile raw(path);
    return raw.open(QIODevice::WriteOnly) &&
           raw.write(reinterpret_cast<const char*>(image), qint64(w) * h * 3 * 2) == qint64(w) * h * 3 * 2;
}

// The compare dock on each screen class; false when a goal is missed or
// nothing was drawn.
bool BenchCompareDock(HDRMainWindow& window, const QString& python, int moves)
{
    int aw = 0, ah = 0, bw = 0, bh = 0;
    const unsigned short* a = window.getMasterImage(&aw, &ah);
    const unsigned short* b = window.getFusionResult(&bw, &bh);
    CCompareDockWidget* dock = window.m_pCompareDock;
    QCheckBox* gamma = window.m_pOptionsWindow ? window.m_pOptionsWindow->m_pGammaViewCheckBox : nullptr;
    if (!a || !b || aw != bw || ah != bh || !dock) {
        std::printf("no compared pair or no compare dock\n");
        return false;
    }
    QTemporaryDir dir;
    const bool files = dir.isValid() && WriteCompareRaw(dir.filePath(QStringLiteral("a.u16")), a, aw, ah) &&
                       WriteCompareRaw(dir.filePath(QStringLiteral("b.u16")), b, bw, bh);
    if (files) {
        QFile script(dir.filePath(QStringLiteral("compare.py")));
        if (script.open(QIODevice::WriteOnly))
            script.write(kOpenCVCompareScript);
    }
    const int threads = MP_GetThreadCount();
    struct SScreen
    {
        const char* name;
        int w;
        int h;
    };
    const SScreen screens[] = { { "small (1920 x 1080)", 1920, 1080 },
                                { "medium (2560 x 1440)", 2560, 1440 },
                                { "large (3840 x 2160)", 3840, 2160 } };
    bool ok = true;
    std::printf("\nCompare dock, %d x %d pair\n%-44s %10s %10s\n", aw, ah, "", "ms", "ratio");
    for (const SScreen& screen : screens) {
        MP_InitSettings(threads, screen.w, screen.h);
        dock->setVisible(true);
        dock->ApplyDefaultSize(false);
        QApplication::processEvents();
        CCompareLabel* label = dock->m_pCompareLabel;
        const int lw = label->contentsRect().width(), lh = label->contentsRect().height();
        dock->UpdateViews();
        if (label->m_pSplit->IsEmpty()) {
            std::printf("%s: the dock shows no picture\n", screen.name);
            ok = false;
            continue;
        }
        std::printf("%s: dock %d x %d, picture %d x %d\n", screen.name, dock->width(), dock->height(), lw, lh);
        double cvMs = -1.0;
        if (files && !python.isEmpty()) {
            QString text;
            if (RunProgram(python,
                           { dir.filePath(QStringLiteral("compare.py")), dir.filePath(QStringLiteral("a.u16")),
                             dir.filePath(QStringLiteral("b.u16")), QString::number(aw), QString::number(ah),
                             QString::number(lw), QString::number(lh), QString::number(threads) },
                           threads, &text) >= 0.0)
                cvMs = QJsonDocument::fromJson(text.trimmed().section('\n', -1).toUtf8())
                           .object()
                           .value(QStringLiteral("ms"))
                           .toDouble(-1.0);
        }
        std::vector<unsigned int> from(size_t(lw) * lh, 0x11223344u), to(size_t(lw) * lh);
        const double copyMs = benchimages::BestMs(20, [&] {
            QElapsedTimer t;
            t.start();
            std::memcpy(to.data(), from.data(), from.size() * sizeof(unsigned int));
            return double(t.nsecsElapsed()) / 1e6;
        });
        for (const bool on : { false, true }) {
            if (gamma)
                gamma->setChecked(on);
            const QRect r = label->m_pSplit->m_ImageRect.GetRect();
            std::vector<double> times;
            for (int i = 0; i < moves; ++i) {
                const QPoint at(r.left() + (i * 7) % std::max(1, r.width()), r.top() + r.height() / 3);
                QElapsedTimer t;
                t.start();
                SendCropMouse(label, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
                times.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            const double ms = CropBenchMedian(times);
            const QString row = QStringLiteral("  refresh per pointer move, gamma %1").arg(on ? "on" : "off");
            if (cvMs <= 0.0) {
                std::printf("%-44s %10.2f  (OpenCV not available: not judged)\n", qPrintable(row), ms);
            } else {
                const bool met = ms <= 1.5 * cvMs;
                ok = ok && met;
                std::printf("%-44s %10.2f %10.2f%s\n", qPrintable(row), ms, ms / cvMs, met ? "" : "  (goal 1.5x missed)");
            }
        }
        if (gamma)
            gamma->setChecked(false);
        std::printf("%-44s %10.2f\n", "  OpenCV resize of both + LUT", cvMs);
        std::printf("%-44s %10.2f\n", "  memcpy of the picture's bytes", copyMs);
    }
    dock->setVisible(false);
    MP_InitSettings(threads, 1920, 1080);
    return ok;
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

    // The first refresh after a change (a new image or label size): a pointer
    // move over the picture that renders the two layers again.
    std::vector<double> firstTimes;
    for (int i = 0; i < 20; ++i) {
        crop->m_pLabel->DropLayers();
        at += QPoint(i % 2 ? -1 : 1, 0);
        QElapsedTimer t;
        t.start();
        SendCropMouse(label, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        firstTimes.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double firstMs = CropBenchMedian(firstTimes);
    const double firstBestMs = *std::min_element(firstTimes.begin(), firstTimes.end());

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

    // The render alone as often as the pointer moved, for the median beside
    // the refresh's median (the refresh's best beside the render's best).
    std::vector<double> renderTimes;
    for (int i = 0; i < moves; ++i) {
        QElapsedTimer t;
        t.start();
        MP_UI_RenderCropPreview(pw, ph, rendered.data(), rw, rh, result, shown.Left(), shown.Top(), shown.Right(),
                                shown.Bottom(), nullptr, nullptr, nullptr, nullptr);
        renderTimes.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double renderMedianMs = CropBenchMedian(renderTimes);

    // The two layers alone, as a first refresh after a change renders them.
    std::vector<unsigned int> plainLayer(size_t(pw) * ph), greyLayer(size_t(pw) * ph);
    std::vector<double> layerTimes;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        MP_UI_RenderCropLayers(pw, ph, plainLayer.data(), greyLayer.data(), rw, rh, result);
        layerTimes.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double layersMs = CropBenchMedian(layerTimes);
    const double refreshBestMs = *std::min_element(times.begin(), times.end());

    // memcpy of the label's bytes.
    std::vector<unsigned int> from(size_t(pw) * ph, 0x11223344u), to(size_t(pw) * ph);
    const double copyMs = benchimages::BestMs(20, [&] {
        QElapsedTimer t;
        t.start();
        std::memcpy(to.data(), from.data(), from.size() * sizeof(unsigned int));
        return double(t.nsecsElapsed()) / 1e6;
    });

    // OpenCV's nearest-neighbour resize of the same image to the same size.
    double cvMs = -1.0, cvBestMs = -1.0;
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
            {
                const QJsonObject answer = QJsonDocument::fromJson(text.trimmed().section('\n', -1).toUtf8()).object();
                cvMs = answer.value(QStringLiteral("ms")).toDouble(-1.0);
                cvBestMs = answer.value(QStringLiteral("best")).toDouble(-1.0);
            }
        }
    }

    std::printf("\n%-44s %10s %10s\n", "", "ms", "ratio");
    std::printf("%-44s %10.2f\n", "Refresh per pointer move (median)", refreshMs);
    std::printf("%-44s %10.2f\n", "  of it the render alone (best)", renderMs);
    std::printf("%-44s %10.2f\n", "  the render alone (median)", renderMedianMs);
    std::printf("%-44s %10.2f\n", "Refresh per pointer move (best)", refreshBestMs);
    std::printf("%-44s %10.2f\n", "First refresh after a change (median)", firstMs);
    std::printf("%-44s %10.2f\n", "First refresh after a change (best)", firstBestMs);
    std::printf("%-44s %10.2f\n", "  the two layers alone (median)", layersMs);
    std::printf("%-44s %10.2f %10.2f\n", "memcpy of the label's bytes", copyMs, refreshMs / std::max(copyMs, 1e-6));
    bool ok = true;
    if (cvMs <= 0.0) {
        std::printf("%-44s %10s  (OpenCV not available: not judged)\n", "OpenCV resize, nearest neighbour", "-");
    } else {
        ok = refreshMs <= 1.5 * cvMs;
        std::printf("%-44s %10.2f %10.2f%s\n", "OpenCV resize, nearest neighbour (median)", cvMs, refreshMs / cvMs,
                    ok ? "" : "  (goal 1.5x missed)");
        std::printf("%-44s %10.2f %10.2f\n", "OpenCV resize, nearest neighbour (best)", cvBestMs,
                    refreshBestMs / std::max(cvBestMs, 1e-6));
    }
    crop->hide();

    // the compared pair is the master against the fused result
    if (window.postProcessingAct)
        window.postProcessingAct->setChecked(false);
    ok = BenchCompareDock(window, python, moves) && ok;

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("\nGoals: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
