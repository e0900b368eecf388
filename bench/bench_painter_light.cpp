// The selective painter's colour filters, colorize layers, 3D light stage and
// ambient-light adaptation on the benchmark photograph (24 MP RGB48) under a
// whole-image mask, through MP_UI_CalcSPEffects in place (as the
// post-processing chain calls it), beside a single-threaded memcpy of the
// image; and the adaptation's box-blur steps against OpenCV's blur with the
// same box sizes (case "Ambient blur").
// Goals: each colour filter and colorize layer within 3x the memcpy; the 3D
// stage without shadows within 3x the memcpy per light; the blur steps
// together at least as fast as OpenCV's. Exits 1 when the data is missing, a
// call fails or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
// Peer: apt-get install python3-opencv (through /usr/bin/python3).
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/editing/mp_auto_adapt.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/imaging/mp_blur.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchimages::Image;

// Holds what the timed runs share. The photo stays untouched while work is overwritten in place;
// both are borrowed pointers to images in main, which must outlive the scene. The mask and height
// map are owned here and measure mw x mh.
struct SLightBenchScene
{
    int w = 0, h = 0, mw = 0, mh = 0;
    const Image* photo = nullptr;
    Image* work = nullptr;
    Image mask, height;
};

// Source and result are the same buffer, which makes the effect run in place, while the reference
// points to the untouched photo. Layers and lights are left to the caller. The record only borrows
// the pixels, so it must not outlive the scene.
SSePa_PainterData LightBenchRecord(const SLightBenchScene& s)
{
    SSePa_PainterData d;
    d.uiWidth = unsigned(s.w);
    d.uiHeight = unsigned(s.h);
    d.uiMaskWidth = unsigned(s.mw);
    d.uiMaskHeight = unsigned(s.mh);
    d.pReference = s.photo->data();
    d.pSource = d.pResult = s.work->data();
    return d;
}

// Best of three driver runs on a fresh copy of the photo, in ms (-1 on failure).
double LightBenchMs(SLightBenchScene& s, int flags, const std::function<void(SSePa_PainterData&)>& set)
{
    // Kept across all three runs: a call that fails early could have the shortest time and would
    // otherwise be reported as the best.
    bool failed = false;
    const double ms = benchimages::BestMs(3, [&] {
        *s.work = *s.photo;
        // Built after the copy, so every run starts from the original pixels and a new record.
        // Neither the copy nor the setup counts, as the lambda returns its own measured time.
        SSePa_PainterData d = LightBenchRecord(s);
        set(d);
        QElapsedTimer t;
        t.start();
        const int rc = MP_UI_CalcSPEffects(&d, flags);
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        failed = failed || rc != MP_SUCCESS;
        return elapsed;
    });
    return failed ? -1.0 : ms;
}

// Fills the first slots of the per-light arrays, so the count must not exceed their length; main
// passes 1 and 10. The lights lie on a diagonal, from (0.10, 0.20) for light 0 to (0.82, 0.74) for
// light 9.
void LightBenchLights(SSePa_PainterData& d, const SLightBenchScene& s, int lights, int shadow)
{
    // The scene is const here but the record's field is not, hence the cast.
    d.p3DMask = const_cast<unsigned short*>(s.height.data());
    d.i3DActive = 1;
    d.f3DAmbientIntensity = 0.45f;
    d.f3DAmbientColorR = d.f3DAmbientColorG = d.f3DAmbientColorB = 1.0f;
    d.f3DUVSmoothing = 0.2f;
    d.f3DProtectWhite = 0.3f;
    d.f3DProtectBlack = 0.2f;
    for (int j = 0; j < lights; ++j) {
        d.iLightActive[j] = 1;
        d.fLightPosX[j] = 0.1f + 0.08f * float(j);
        d.fLightPosY[j] = 0.2f + 0.06f * float(j);
        d.fLightRadius[j] = 0.4f;
        d.fLightSpecularity[j] = 0.3f;
        d.fLightDepth[j] = 0.6f;
        d.fLightIntensity[j] = 0.7f;
        d.fLightColorR[j] = 1.0f;
        d.fLightColorG[j] = 0.9f;
        d.fLightColorB[j] = 0.8f;
        d.fLightGlowIntensity[j] = 0.3f;
        d.iLightShadowType[j] = shadow;
    }
}

// OpenCV's box blur (normalised, replicated borders) of the 16-bit photo
// for each radius, in ms.
const char* const kLightBenchOpenCV = R"(
import sys, time, json, cv2
src, threads, radii = sys.argv[1], int(sys.argv[2]), [int(r) for r in sys.argv[3].split(',')]
cv2.setNumThreads(threads)
img = cv2.imread(src, cv2.IMREAD_UNCHANGED)
out = []
for r in radii:
    best = 1e30
    for _ in range(1):  # seconds per blur at these sizes
        t = time.perf_counter()
        cv2.blur(img, (2 * r + 1, 2 * r + 1), borderType=cv2.BORDER_REPLICATE)
        best = min(best, (time.perf_counter() - t) * 1000.0)
    out.append(best)
print(json.dumps(out))
)";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    Image photo;
    SLightBenchScene s;
    if (!benchimages::StartPhotoBench(input, photo, s.w, s.h))
        return 1;
    MP_UI_SetDebugOutput(0);
    Image work(photo.size());
    // This time is the divisor for every "x memcpy" figure printed by report.
    const double floorMs = benchimages::PrintImageAndMemcpyFloor(photo, s.w, s.h, work);
    const int threads = MP_GetThreadCount();
    s.photo = &photo;
    s.work = &work;
    // A quarter of the photo in each direction: 6000 x 4000 gives a mask of 1500 x 1000, so the
    // effects work with a mask smaller than the image.
    s.mw = s.w / 4;
    s.mh = s.h / 4;
    s.mask.resize(size_t(s.mw) * s.mh);
    s.height.resize(s.mask.size());
    for (int y = 0; y < s.mh; ++y)
        for (int x = 0; x < s.mw; ++x) {
            // Rises from 32768 at the left edge to 65513 in the last of 1500 columns. It is never
            // zero, so the layer acts on the whole image.
            s.mask[size_t(y) * s.mw + x] = (unsigned short)(32768 + (x * 32767) / s.mw);
            // The two waves add at most 0.25 each to 0.5, so bump stays within 0 to 1 and the
            // product fits 16 bits. At x = 0, y = 0 it is 0.75, stored as 49151.
            const float bump = 0.5f + 0.25f * std::sin(float(x) * 0.02f) + 0.25f * std::cos(float(y) * 0.015f);
            s.height[size_t(y) * s.mw + x] = (unsigned short)(65535.0f * bump);
        }
    bool ok = true;
    // A negative time means the step failed, and a goal of 0 or less means the row is printed but
    // not judged. With a floor of 10 ms, 25 ms gives 2.50 and meets a goal of 3. The shared ok
    // flag is only ever cleared, so one bad row decides the exit code.
    auto report = [&](const char* label, double ms, double goal) {
        if (ms < 0.0) {
            std::printf("%-40s failed\n", label);
            ok = false;
            return;
        }
        const double x = ms / floorMs;
        const bool met = goal <= 0.0 || x <= goal;
        ok = ok && met;
        std::printf("%-40s %10.1f %8.2f%s\n", label, ms, x,
                    goal <= 0.0 ? "  (no goal)" : (met ? "" : "  (goal missed)"));
    };
    std::printf("%-40s %10s %8s\n", "step", "ms", "x memcpy");

    // ---- colour filters and colorize ----
    for (int sub = 0; sub < MP_SP_CFL_LAYERS; ++sub) {
        char label[64];
        std::snprintf(label, sizeof(label), "ColorFilter %d", sub);
        if (!benchimages::BenchCaseSelected(label))
            continue;
        report(label, LightBenchMs(s, MP_SP_COLORFILTER, [&](SSePa_PainterData& d) {
                   d.pCflMask[sub] = s.mask.data();
                   d.iCflActive[sub] = 1;
                   d.fCflIntensity[sub] = 0.8f;
               }), 3.0);
    }
    // Both passes use the same slot, mask and settings and differ only in the layer method, so the
    // two rows can be compared directly.
    for (int method : {0, 3}) {
        const char* label = method ? "Colorize (layer method 3)" : "Colorize";
        if (!benchimages::BenchCaseSelected(label))
            continue;
        report(label, LightBenchMs(s, MP_SP_COLORIZE, [&](SSePa_PainterData& d) {
                   d.pClzMask[2] = s.mask.data();
                   d.iClzActive[2] = 1;
                   d.fClzIntensity[2] = 0.8f;
                   d.fClzColorR[2] = 0.9f;
                   d.fClzColorG[2] = 0.6f;
                   d.fClzColorB[2] = 0.3f;
                   d.fClzLuminance[2] = 0.7f;
                   d.fClzBrightness[2] = 0.4f;
                   d.fClzContrast[2] = 0.7f;
                   d.iClzLayerFX[2] = method;
               }), 3.0);
    }

    // ---- 3D light ----
    for (int lights : {1, 10})
        for (int shadow = 0; shadow <= 4; ++shadow) {
            char label[64];
            std::snprintf(label, sizeof(label), "3D %d light%s, shadow %d", lights, lights > 1 ? "s" : "", shadow);
            if (!benchimages::BenchCaseSelected(label))
                continue;
            // Only shadow type 0 has a goal, and it grows with the lights: 3x for one light, 30x
            // for ten. Types 1 to 4 pass 0 and are just reported.
            report(label, LightBenchMs(s, MP_SP_3D, [&](SSePa_PainterData& d) { LightBenchLights(d, s, lights, shadow); }),
                   shadow == 0 ? 3.0 * lights : 0.0);
        }

    // ---- ambient-light adaptation, and its blur steps ----
    struct SAdapt
    {
        const char* label;
        int outer, inner;
    };
    const SAdapt adapts[] = {{"Ambient 1 x 2", 1, 2}, {"Ambient 3 x 8", 3, 8}};
    const float softness = 0.5f;
    std::vector<int> radii;
    double oursBlurMs = 0.0;
    Image temp(photo.size());
    for (const SAdapt& a : adapts) {
        const int n = a.inner;
        for (int j = 0; j < a.outer; ++j) {
            // The percentage applies to the shorter side and is divided by 100 only at the end, so
            // little is lost to rounding. If it were 10 with a side of 4000, d would be 40000 and
            // two inner steps would give radii 200 and 400.
            const long long d = (long long)MP_CalcAutoAdaptRadiusPercent(j, softness) * std::min(s.w, s.h);
            for (int i = 1; i <= n; ++i)
                radii.push_back(int((i * d / n) / 100));
        }
        // Comes after the radii are collected, so the "Ambient blur" case has its full list even
        // when this case is not selected.
        if (!benchimages::BenchCaseSelected(a.label))
            continue;
        MP_UI_SetAutoAdaptParams(1, a.outer, a.inner, 0.8f, softness, 0.0f, 1.0f, 1.0f, 1.0f);
        // With live preview the buffers stay between runs, as in a preview.
        MP_UI_SetLivePreviewMode(1);
        // the layer alone, then the layer and the adaptation
        auto layer = [&](SSePa_PainterData& d) {
            d.pStdMask[MP_SP_EXPOSE] = s.mask.data();
            d.iStdActive[MP_SP_EXPOSE] = 1;
            d.fStdIntensity[MP_SP_EXPOSE] = 0.5f;
        };
        const double withMs = LightBenchMs(s, MP_SP_STANDARD, layer);
        // The same settings with only the first argument changed to 0, so the second timing covers
        // the layer without the adaptation.
        MP_UI_SetAutoAdaptParams(0, a.outer, a.inner, 0.8f, softness, 0.0f, 1.0f, 1.0f, 1.0f);
        const double withoutMs = LightBenchMs(s, MP_SP_STANDARD, layer);
        // Undone after each case, so the kept buffers do not carry over into the next one.
        MP_UI_SetLivePreviewMode(0);
        MP_FreeAutoAdaptBuffer();
        // The difference is the cost of the adaptation: 90 ms with it and 60 ms without it give 30
        // ms. Timing noise can push it below zero, which report would take for a failure, so it is
        // raised to 0.
        report(a.label, withMs < 0.0 || withoutMs < 0.0 ? -1.0 : std::max(0.0, withMs - withoutMs), 0.0);
    }
    if (!benchimages::BenchCaseSelected("Ambient blur"))
        return ok ? 0 : 1;
    // Adds up the best time of each radius, the same way the OpenCV times are summed later. The
    // photo is copied back before each timed blur because the blur overwrites its input.
    for (int r : radii)
        oursBlurMs += benchimages::BestMs(3, [&] {
            work = photo;
            QElapsedTimer t;
            t.start();
            MP_MT_BlurRGB48BufferWithTemp(r, 1, s.w, s.h, work.data(), work.data(), 6, 6, temp.data());
            return double(t.nsecsElapsed()) / 1e6;
        });

    std::printf("\nAmbient blur steps: %zu box blurs, radii", radii.size());
    QStringList list;
    for (int r : radii) {
        std::printf(" %d", r);
        list << QString::number(r);
    }
    std::printf("\n%-40s %10.1f\n", "ours (in place, 1 pass each)", oursBlurMs);
    const QString python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    const QString dir = QDir::tempPath() + "/tarvo-bench-painter-light";
    QDir().mkpath(dir);
    QString out;
    bool peer = false;
    if (!python.isEmpty()) {
        QFile f(dir + "/box.py");
        if (f.open(QIODevice::WriteOnly)) {
            f.write(kLightBenchOpenCV);
            // Closed before Python starts, so the whole script is on disk when it is read.
            f.close();
            // The order of the arguments must match sys.argv in the script: image, thread count,
            // comma-separated radii. A negative return counts as no peer.
            peer = RunProgram(python, {dir + "/box.py", input, QString::number(threads), list.join(',')}, threads,
                              &out) >= 0.0;
        }
    }
    if (!peer) {
        std::printf("OpenCV not available (apt-get install python3-opencv): blur goal not judged\n");
        return 1;
    }
    double cvMs = 0.0;
    // Only the last line of the output is parsed, so anything printed before the JSON list is
    // ignored.
    for (const QJsonValue v : QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).array())
        cvMs += v.toDouble();
    // Text that does not parse gives an empty array and a sum of 0, which counts as a missed goal
    // here.
    const bool blurMet = cvMs > 0.0 && oursBlurMs <= cvMs;
    std::printf("%-40s %10.1f\n", "OpenCV blur, same box sizes", cvMs);
    std::printf("\nGoal (blur steps at least as fast as OpenCV): %s\n", blurMet ? "met" : "MISSED");
    return ok && blurMet ? 0 : 1;
}
