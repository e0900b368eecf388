// The RAW adjust window's slider-to-shown latency: from the controls panel's
// OnControlUpdated to the preview image's OnImageShown, through the dialog's
// update, the calculation thread, the adjustment and the display conversion.
// p50 and p95 of 20 runs in preview mode and at 24 MP (preview mode off), for
// a neutral, an EV-only, a temperature-and-colour and a denoise-and-sharpen
// record. Beside each: the adjustment alone (CalcRAWAdjustOnBuffer on the
// same buffers, p50 of 20), the module's own share (latency minus adjustment)
// and a single-threaded memcpy of the RGB48 bytes.
// Goals: the module's share at most 3x the memcpy in every row; the EV-only
// latency at 24 MP within 3x vips linear plus a cast to 8 bits on the same
// buffer, buffer to buffer through the vips library, in the same run.
// The repaint after a mouse move: OnUpdate(0) with the view at its size on a
// 2560 x 1440 screen, at gamma 1 and at the brightest gamma, p50 of 50, beside
// a single-threaded memcpy of the canvas bytes (goals 3x and 5x); and the
// gamma pass alone beside vips maplut (8-bit table, same thread count) on
// the same overlay bytes.
// Exits 1 when a goal is missed or the peer is missing.
// TARVO_BENCH_ONLY=<labels> ("EV only", ...) runs those records only.
//
// Data: the 24 MP photograph of the bench data (see bench_images.h); without
// it a synthetic 6000 x 4000 ramp is used and said so.
// Peer: apt-get install libvips-tools (scripts/bench-deps).
#include "bench/bench_images.h"
#include "bench/bench_vips_memory.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_exposures.h"
#include "gui/raw/raw_module_label.h"
#include "gui/raw/raw_module_panels.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <FreeImage.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchimages::Image;
using V = SRawModuleValueBlock;

constexpr int kRuns = 20;

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(std::ceil(p * double(values.size()))) - 1);
    return values[i];
}

// The photo as a 16-bit FreeImage bitmap (rows bottom-up).
FIBITMAP* BitmapOf(const Image& img, int w, int h)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return nullptr;
    for (int y = 0; y < h; ++y)
        std::memcpy(FreeImage_GetScanLine(bmp, h - 1 - y), img.data() + size_t(y) * w * 3, size_t(w) * 6);
    return bmp;
}

// The repaint phase; false when a goal is missed or vips is missing.
bool RepaintBench(CExposureSeries& series)
{
    const int threads = QThread::idealThreadCount();
    MP_InitSettings(threads, 2560, 1440);
    CRawModule dialog(nullptr);
    dialog.setFixedSize(2304, 1296);   // 90 % of the screen, as the dialog makes itself
    dialog.m_pImage->Reset();
    dialog.m_pExposureStrip->Fill();
    dialog.show();
    CRawModuleImage* const view = dialog.m_pImage;
    while (!(view->m_iShownImage == 2 && !view->m_bCalcRunning && !view->m_bCalcPending && !g_pRawModuleCalcThread))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    (void)series;
    const QSize canvas = view->contentsRect().size();
    std::vector<unsigned char> from(size_t(canvas.width()) * canvas.height() * 4, 7), to(from.size());
    double copyMs = 1e30;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
        copyMs = std::min(copyMs, double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("Repaint after a mouse move, view %d x %d (2560 x 1440 screen), canvas memcpy %.2f ms\n",
                canvas.width(), canvas.height(), copyMs);
    bool goals = true;
    for (const float brightness : {0.5f, 1.0f}) {
        view->SetBrightness(brightness);
        std::vector<double> runs;
        for (int i = 0; i < 50; ++i) {
            QElapsedTimer t;
            t.start();
            dialog.OnUpdate(0);
            runs.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        const double p50 = Percentile(runs, 0.5);
        const double goal = brightness == 0.5f ? 3.0 : 5.0;
        std::printf("  gamma %-8.4f p50 %7.2f ms = %5.2f x memcpy (goal %.0fx): %s\n", view->GetGamma(), p50,
                    p50 / copyMs, goal, p50 <= goal * copyMs ? "met" : "MISSED");
        goals = goals && p50 <= goal * copyMs;
    }
    // The gamma pass alone on the overlay, beside vips maplut on the same bytes.
    const QImage& overlay = view->m_OverlayImage;
    std::vector<double> gamma;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        view->ApplyBrightness();
        gamma.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::vector<unsigned char> bytes(overlay.constBits(), overlay.constBits() + overlay.sizeInBytes());
    std::vector<unsigned char> lut(256);
    for (int i = 0; i < 256; ++i)
        lut[size_t(i)] = (unsigned char)view->m_GammaTable[i];
    const double vipsMs = benchvips::Maplut8Ms(bytes, overlay.width(), overlay.height(), 4, lut,
                                               MP_GetThreadCount(), 5);
    std::printf("  gamma pass %d x %d: p50 %.2f ms; vips maplut (8-bit, %d threads) %.2f ms\n\n", overlay.width(),
                overlay.height(), Percentile(gamma, 0.5), MP_GetThreadCount(), vipsMs);
    dialog.hide();
    MP_InitSettings(threads, 0, 0);
    return goals && vipsMs > 0.0;
}

struct SRecordCase
{
    const char* label;
    std::function<void(SRawModuleData&)> set;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MP_UI_Init(nullptr, QThread::idealThreadCount(), 0, 0);
    Image photo;
    int w = 0, h = 0;
    if (!benchimages::LoadBenchPhoto(photo, w, h)) {
        w = 6000;
        h = 4000;
        photo.resize(size_t(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    photo[(size_t(y) * w + x) * 3 + c] = uint16_t((x * 9 + y * 7 + c * 5000) % 60000 + 2000);
        std::printf("Using a synthetic %d x %d ramp.\n", w, h);
    }

    CExposureSeries series;
    SExp exp;
    exp.strFilePath = QStringLiteral("bench.tif");
    exp.pBitmap = BitmapOf(photo, w, h);
    series.AddExposure(exp);
    if (series.m_vExposures.isEmpty())
        return 1;
    CExposure* shot = series.m_vExposures[0];
    shot->m_bMaster = true;
    series.m_pMaster = shot;

    const bool repaintGoals = RepaintBench(series);

    CRawModule dialog(nullptr);
    dialog.m_pImage->Reset();
    dialog.m_pExposureStrip->Fill();
    dialog.show();
    int shown = 0;
    // A finished job shows its result and then reports SigUpdate(4).
    QObject::connect(dialog.m_pImage, &CRawModuleLabel::SigUpdate, [&shown, &dialog](quint32) {
        if (!dialog.m_pImage->m_bCalcRunning && dialog.m_pImage->m_iShownImage == 2)
            ++shown;
    });
    auto waitShown = [&](int target) {
        while (shown < target)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
    };
    waitShown(1);

    const SRecordCase cases[] = {
        {"neutral", [](SRawModuleData&) {}},
        {"EV only", [](SRawModuleData& d) { d.SetValue(V::eEXPOSE_EV, d.GetValue(V::eEXPOSE_EV) + 0.1f); }},
        {"temperature+colour",
         [](SRawModuleData& d) {
             d.SetValue(V::eWHITEBALANCE_TEMPERATURE, d.GetValue(V::eWHITEBALANCE_TEMPERATURE) + 0.1f);
             d.SetValue(V::eCOLOR_INTENSITY, d.GetValue(V::eCOLOR_INTENSITY) + 0.15f);
         }},
        {"denoise+sharpen",
         [](SRawModuleData& d) {
             d.SetValue(V::eDENOISE_NOISE, d.GetValue(V::eDENOISE_NOISE) + 0.3f);
             d.SetValue(V::eDENOISE_SHARPEN, d.GetValue(V::eDENOISE_SHARPEN) + 0.3f);
         }},
    };

    bool goals = true;
    double evFullP50 = -1.0;
    std::printf("%-10s %-20s %11s %9s %9s %9s %9s %9s %8s\n", "mode", "record", "size", "p50 ms", "p95 ms",
                "engine", "module", "memcpy", "x memcpy");
    for (const bool preview : {true, false}) {
        dialog.m_pOptionsAera->SetPreviewMode(preview);
        const int iw = preview ? shot->m_iPreviewWidth : shot->m_iWidth;
        const int ih = preview ? shot->m_iPreviewHeight : shot->m_iHeight;
        const uint16_t* source = preview ? shot->m_pPreview : shot->m_pImage;
        Image src(source, source + size_t(iw) * ih * 3), copy(src.size());
        const double copyMs = benchimages::MemcpyMs(src, copy, 5);
        for (const SRecordCase& c : cases) {
            if (!benchimages::BenchCaseSelected(c.label))
                continue;
            SRawModuleData record = dialog.m_DefaultData;
            c.set(record);
            std::vector<double> latency, engine;
            for (int run = 0; run < kRuns; ++run) {
                static_cast<SRawModuleValueBlock&>(dialog.m_WorkingData) = record;
                QElapsedTimer t;
                t.start();
                const int before = shown;
                // The update a moved control ends with; the controls show the record again.
                dialog.OnUpdate(7);
                waitShown(before + 1);
                latency.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            Image target(src.size());
            SRawModuleData block;
            static_cast<SRawModuleValueBlock&>(block) = dialog.m_WorkingData;
            for (int run = 0; run < kRuns; ++run) {
                QElapsedTimer t;
                t.start();
                series.CalcRAWAdjustOnBuffer(block, iw, ih, src.data(), target.data(), -1, 0.0f, 1.0f, 1.0f);
                engine.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            const double p50 = Percentile(latency, 0.5), p95 = Percentile(latency, 0.95);
            const double engineP50 = Percentile(engine, 0.5);
            const double module = std::max(0.0, p50 - engineP50);
            std::printf("%-10s %-20s %5dx%-5d %9.1f %9.1f %9.1f %9.1f %9.1f %8.2f\n", preview ? "preview" : "24 MP",
                        c.label, iw, ih, p50, p95, engineP50, module, copyMs, module / copyMs);
            goals = goals && module <= 3.0 * copyMs;
            if (!preview && c.label == cases[1].label)
                evFullP50 = p50;
        }
    }

    if (!benchvips::Available()) {
        std::printf("\nlibvips.so.42 not found (apt-get install libvips-tools): no peer, goals not judged\n");
        return 1;
    }
    const double vipsMs = benchvips::LinearCastMs(Image(shot->m_pImage, shot->m_pImage + size_t(w) * h * 3), w, h,
                                                  std::pow(2.0, 0.5) / 256.0, 0.0, MP_GetThreadCount(), 5);
    std::printf("\nvips linear + cast to 8 bits, 24 MP, in memory: %.1f ms (best of 5)\n", vipsMs);
    std::printf("EV only at 24 MP, slider to shown (p50):      %.1f ms = %.2f x vips\n", evFullP50,
                vipsMs > 0.0 ? evFullP50 / vipsMs : -1.0);
    const bool peerGoal = vipsMs > 0.0 && evFullP50 <= 3.0 * vipsMs;
    std::printf("\nGoals: module share <= 3x memcpy: %s; EV-only 24 MP <= 3x vips: %s\n", goals ? "met" : "MISSED",
                peerGoal ? "met" : "MISSED");
    dialog.hide();
    return goals && peerGoal && repaintGoals ? 0 : 1;
}
