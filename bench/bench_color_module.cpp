// The colour module's interactive steps on a 1600 x 1067 preview, in one run:
//  - a colour-wheel drag step with real-time on: the wheel's shading pass
//    (its picture rebuilt by the selection weight) plus one result
//    calculation (MP_UI_CalcCMEffects) with 1 and with 10 active layers,
//    the first layer's selection moved each time (its selection table
//    started anew: the entries of the preview's colours computed again);
//    also a step that moves only a target (tables kept);
//  - the result's histogram;
//  - beside OpenCV's cvtColor RGB -> HSV -> RGB round trip of the same pixels
//    as 32-bit float and a single-threaded memcpy of the preview's bytes.
// Goal: the one-layer step within 3x the OpenCV round trip; ten layers are
// reported. Best of 5 everywhere. Exits 1 when the goal is missed or OpenCV
// is missing.
//
// Data: none (the preview is a generated hue and brightness ramp).
// Peer: /usr/bin/python3 with python3-opencv (scripts/bench-deps).

#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/display/mp_plots.h"
#include "engine/editing/mp_color_layers.h"
#include "engine/runtime/mp_init.h"
#include "foundation/screen.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/cm_color_image.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/color_module.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <vector>

namespace {

constexpr int kW = 1600;
constexpr int kH = 1067;

const char* const kRoundTripScript = R"(
import sys, time, json, cv2, numpy as np
path, w, h, threads = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
cv2.setNumThreads(threads)
rgb = (np.fromfile(path, dtype=np.uint16).reshape(h, w, 3).astype(np.float32)) / 65535.0
best = 1e30
for _ in range(5):
    t = time.perf_counter()
    back = cv2.cvtColor(cv2.cvtColor(rgb, cv2.COLOR_RGB2HSV), cv2.COLOR_HSV2RGB)
    best = min(best, (time.perf_counter() - t) * 1000.0)
print(json.dumps({"ms": best}))
)";

void CmBenchLayers(SCMEffectsParams& p, int active)
{
    p = SCMEffectsParams();
    for (int i = 0; i < 10; ++i) {
        p.aiActive[i] = i < active;
        p.afSrcHueMin[i] = float(i) * 0.1f;
        p.afSrcHueMax[i] = float(i) * 0.1f + 0.2f;
        p.afSrcSatMin[i] = 0.1f;
        p.afSrcSatMax[i] = 0.9f;
        p.afSrcVal[i] = 0.2f;
        p.afSrcSoftness[i] = 0.3f;
        p.afDstHue[i] = float(i) * 0.1f + 0.05f;
        p.afDstSat[i] = 0.6f;
        p.afDstVal[i] = 0.25f;
        p.afDstSatContrast[i] = 0.55f;
        p.afDstValContrast[i] = 0.5f;
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MP_UI_Init(nullptr, QThread::idealThreadCount(), kW, kH);
    benchimages::Image preview(size_t(kW) * kH * 3), work(preview.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const QColor c = QColor::fromHsvF(float(x) / float(kW), 0.3f + 0.7f * float(y) / float(kH), 0.9f);
            unsigned short* p = &preview[(size_t(y) * kW + size_t(x)) * 3];
            p[0] = (unsigned short)c.rgba64().red();
            p[1] = (unsigned short)c.rgba64().green();
            p[2] = (unsigned short)c.rgba64().blue();
        }
    const int threads = MP_GetThreadCount();
    std::printf("Preview %d x %d, %d threads\n\n", kW, kH, threads);
    const double copyMs = benchimages::MemcpyMs(preview, work, 5);

    // the wheel of one open layer inside a real window
    CColorModule module;
    module.m_pColorControls->OnAddLayer();
    ColorModule::CColorLayer* layer = module.m_pColorControls->Layer(0);
    layer->m_sSettings.m_bActive = true;
    layer->m_pColorImage->setFixedSize(GUI::ScaleToScreen(200), GUI::ScaleToScreen(200));
    const double wheelMs = benchimages::BestMs(5, [&] {
        QElapsedTimer t;
        t.start();
        layer->m_pColorImage->UpdateImage();
        return double(t.nsecsElapsed()) / 1e6;
    });

    // A drag on the wheel moves the first layer's selection: its table
    // starts anew every step. Moving only the target keeps the tables.
    SCMEffectsParams p;
    auto calc = [&](int active, bool moveSelection) {
        CmBenchLayers(p, active);
        p.iWidth = kW;
        p.iHeight = kH;
        p.pSrc = preview.data();
        p.pDst = work.data();
        int step = 0;
        return benchimages::BestMs(5, [&] {
            ++step;
            if (moveSelection)
                p.afSrcHueMax[0] = 0.2f + 0.001f * float(step);
            else
                p.afDstHue[0] = 0.05f + 0.001f * float(step);
            QElapsedTimer t;
            t.start();
            MP_UI_CalcCMEffects(&p);
            return double(t.nsecsElapsed()) / 1e6;
        });
    };
    const double oneMs = calc(1, true);
    const double tenMs = calc(10, true);
    const double targetMs = calc(1, false);
    std::vector<unsigned int> plot(size_t(434) * 217);
    const double histMs = benchimages::BestMs(5, [&] {
        QElapsedTimer t;
        t.start();
        MP_UI_RenderHistogram(work.data(), plot.data(), 434, kW, kH, 434, 217, 1, 1, 1, 1, 0, 1);
        return double(t.nsecsElapsed()) / 1e6;
    });

    const QString dir = QDir::tempPath() + "/tarvo-bench-cm";
    QDir().mkpath(dir);
    const QString raw = dir + "/preview.u16", script = dir + "/roundtrip.py";
    QFile f(raw), py(script);
    double cvMs = -1.0;
    if (f.open(QIODevice::WriteOnly) && py.open(QIODevice::WriteOnly)) {
        f.write(reinterpret_cast<const char*>(preview.data()), qint64(preview.size() * 2));
        f.close();
        py.write(kRoundTripScript);
        py.close();
        QString out;
        if (RunProgram("/usr/bin/python3", {script, raw, QString::number(kW), QString::number(kH),
                                            QString::number(threads)},
                       threads, &out) >= 0.0)
            cvMs = QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8())
                       .object()
                       .value("ms")
                       .toDouble(-1.0);
    }
    const double step1 = wheelMs + oneMs, step10 = wheelMs + tenMs;
    std::printf("wheel shading pass: %.2f ms\n", wheelMs);
    std::printf("result, 1 layer: %.2f ms; 10 layers: %.2f ms (selection moved)\n", oneMs, tenMs);
    std::printf("result, 1 layer, only the target moved: %.2f ms\n", targetMs);
    std::printf("drag step, 1 layer: %.2f ms; 10 layers: %.2f ms\n", step1, step10);
    std::printf("histogram 434 x 217: %.2f ms\n", histMs);
    std::printf("memcpy of the preview: %.2f ms\n", copyMs);
    if (cvMs <= 0.0) {
        std::printf("OpenCV (python3-opencv) not available: goal not judged\n");
        return 1;
    }
    const bool met = step1 <= 3.0 * cvMs;
    std::printf("OpenCV cvtColor RGB->HSV->RGB (float): %.2f ms; one-layer step ratio %.2f%s\n", cvMs, step1 / cvMs,
                met ? "" : "  (missed)");
    std::printf("\nGoals: %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
