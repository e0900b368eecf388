// The geometry painter's view per mouse event: the 24 MP photograph rendered
// into a 2500 x 1400 view with the opacity overlay of 32 shapes (every pointer
// move over the view re-renders), beside a memcpy of the photograph's bytes in
// the same run. Goal: the median render within that memcpy. Reported beside
// it: the engine's render alone with and without the shapes, with a shape
// dragged (its overlay evaluated anew each time), and with the shapes on one
// thread (the work apart from the load of a shared machine).
// Exits 1 when the data is missing or the goal is missed.
//
// Data: the 24 MP photograph of the bench data (see bench_images.h).
// TARVO_BENCH_REPEAT pointer moves (default 50).

#include "bench/bench_images.h"
#include "engine/display/mp_render.h"
#include "gui/tools/geometry/gepa_label.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double GeometryBenchMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

int GeometryBenchRepeats(int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT", &ok);
    return ok && n > 0 ? n : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString input;
    benchimages::Image photo;
    int w = 0, h = 0;
    if (!benchimages::StartPhotoBench(input, photo, w, h))
        return 1;
    benchimages::Image copy(photo.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(photo, w, h, copy);

    CGeometryLabel::ImageSourceHook() = [&](int* pw, int* ph) {
        *pw = w;
        *ph = h;
        return photo.data();
    };
    CGeometryLabel view(nullptr);
    view.resize(2512, 1412);
    view.SetExpectedImageSize(w, h);
    view.m_eOwnDisplayMode = eDG_ALL;
    view.m_bOwnPointerInside = true;
    for (int i = 0; i < GePa::c_iGeometryCount; ++i) {
        GePa::AddGeometry(view.m_apGeometries, i % 3 != 0);
        GePa::SGeometrySet& s = view.m_apGeometries[size_t(i)]->m_Set;
        s.fPosXRel.Set(float(i % 8) / 7.0f);
        s.fPosYRel.Set(float(i / 8) / 3.0f);
        s.fRadiusXRel.Set(0.05f + 0.01f * float(i % 5));
        s.fRadiusYRel.Set(0.08f + 0.01f * float(i % 4));
        s.fShape.Set(float(i % 3) / 2.0f);
        s.fHardness.Set(float(i % 4) / 3.0f);
    }
    view.UpdateImage();
    if (!view.HasPicture() || view.m_iOverlayPassed != 256) {
        std::printf("the view did not render its overlay\n");
        return 1;
    }
    std::printf("view %d x %d, 32 shapes, overlay of all\n", view.width() - 12, view.height() - 12);

    const int moves = GeometryBenchRepeats(50);
    std::vector<double> times;
    QPoint at(800, 600);
    for (int i = 0; i < moves; ++i) {
        at += QPoint((i / 10) % 2 ? -7 : 7, (i / 10) % 2 ? -3 : 3);
        QElapsedTimer t;
        t.start();
        QMouseEvent e(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
        view.UpdateImage();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double renderMs = GeometryBenchMedian(times);
    // The same renders without the overlay: the share of the shapes.
    view.m_eOwnDisplayMode = eDG_NONE;
    times.clear();
    for (int i = 0; i < moves; ++i) {
        QElapsedTimer t;
        t.start();
        view.UpdateImage();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double plainMs = GeometryBenchMedian(times);
    // The engine's render alone into a buffer of the view's size: without the
    // shapes, with the 32 shapes of the last overlay, with one of them moving
    // by a pixel each time (a drag: the shapes are evaluated anew), and with
    // the unchanged shapes on one thread.
    std::vector<unsigned int> target(size_t(view.width() - 12) * size_t(view.height() - 12));
    std::vector<float> dragged(view.m_afOverlay, view.m_afOverlay + 256);
    double engineMs[4] = {0.0, 0.0, 0.0, 0.0};
    const int threads = MP_GetThreadCount();
    for (int pass = 0; pass < 4; ++pass) {
        if (pass == 3)
            MP_InitThreadCount(1);
        const bool shapes = pass > 0;
        times.clear();
        for (int i = 0; i < moves; ++i) {
            const float* overlay = shapes ? view.m_afOverlay : nullptr;
            if (pass == 2) {
                dragged[6] = view.m_afOverlay[6] + float(i % 2 + 1) / float(w);
                overlay = dragged.data();
            }
            QElapsedTimer t;
            t.start();
            MP_UI_RenderGeometryPreview(view.width() - 12, view.height() - 12, target.data(), w, h, photo.data(),
                                        overlay, shapes ? 256 : 0, view.DisplayStrength());
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        engineMs[pass] = GeometryBenchMedian(times);
    }
    MP_InitThreadCount(threads);
    const bool ok = renderMs <= copyMs;
    std::printf("\n%-44s %10s %10s\n", "", "ms", "ratio");
    std::printf("%-44s %10.2f %10.2f%s\n", "Render per mouse event (median)", renderMs, renderMs / std::max(copyMs, 1e-6),
                ok ? "" : "  (goal missed)");
    std::printf("%-44s %10.2f %10.2f\n", "  the same without overlay (median)", plainMs, plainMs / std::max(copyMs, 1e-6));
    std::printf("%-44s %10.2f %10.2f\n", "  engine render alone, 32 shapes (median)", engineMs[1],
                engineMs[1] / std::max(copyMs, 1e-6));
    std::printf("%-44s %10.2f %10.2f\n", "  engine render alone, no overlay (median)", engineMs[0],
                engineMs[0] / std::max(copyMs, 1e-6));
    std::printf("%-44s %10.2f %10.2f\n", "  engine render alone, one shape dragged", engineMs[2],
                engineMs[2] / std::max(copyMs, 1e-6));
    std::printf("%-44s %10.2f %10.2f\n", "  engine render alone, 32 shapes, 1 thread", engineMs[3],
                engineMs[3] / std::max(copyMs, 1e-6));
    std::printf("%-44s %10.2f\n", "memcpy of the photograph (best of 5)", copyMs);
    CGeometryLabel::ImageSourceHook() = nullptr;

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("\nGoals: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
