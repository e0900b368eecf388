// The selective painter's layers on the benchmark photograph (24 MP RGB48)
// under a whole-image mask, through MP_UI_CalcSPEffects in place (as the
// post-processing chain calls it), beside a single-threaded memcpy of the
// image in the same run:
//  - each Standard effect alone (plain and smart) and Expose, ColorIntensity
//    and Contrast together; goal: each per-pixel effect and Sharpen within
//    3x the memcpy (Details, Details_Neg and Beauty blur a whole-image map
//    and are reported only);
//  - a composite layer without and with distortion (goal for the plain one:
//    3x the memcpy) and a texture layer at quality 0 and 4 (reported);
//  - the Details map blur (box radius 2 % of the long side in 3 passes on the
//    16-bit luminance plane) at that radius, a tenth and five times it
//    (goal: cost independent of the radius, largest within 1.3x of the
//    smallest), against OpenCV blur with the same box sizes on the same plane
//    timed in its process (goal: at least as fast).
// Exits 1 when the data is missing, a call fails or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
// Peer: apt-get install python3-opencv (scripts/bench-deps); without it the
// OpenCV goal is not judged.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/editing/mp_painter_detail.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_memory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using benchimages::Image;

struct SEffect
{
    const char* label;
    std::vector<int> ids;
    bool goal;  // within 3x the memcpy
};

// OpenCV blur (box, replicated border) of the raw 16-bit plane, `passes`
// times with box size `ksize`, best of 3 in the process.
const char* const kOpenCVBoxScript = R"(
import sys, time, json, cv2, numpy as np
path, w, h, ksize, passes, threads = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
cv2.setNumThreads(threads)
img = np.fromfile(path, dtype=np.uint16).reshape(h, w)
best = 1e30
for _ in range(3):
    t = time.perf_counter()
    out = img
    for _ in range(passes):
        out = cv2.blur(out, (ksize, ksize), borderType=cv2.BORDER_REPLICATE)
    best = min(best, (time.perf_counter() - t) * 1000.0)
print(json.dumps({"ms": best}))
)";

} // namespace

int main()
{
    QString input;
    Image photo;
    int w = 0, h = 0;
    if (!benchimages::StartPhotoBench(input, photo, w, h))
        return 1;
    MP_UI_SetDebugOutput(0);
    Image work(photo.size());
    const double floorMs = benchimages::PrintImageAndMemcpyFloor(photo, w, h, work);

    // A smooth mask over the whole image, 1/4 of the photo's size, mostly
    // well painted.
    const int mw = w / 4, mh = h / 4;
    Image mask(size_t(mw) * mh);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x)
            mask[size_t(y) * mw + x] = (unsigned short)(32768 + (x * 32767) / mw);
    // The composite picture at mask size: the photo, decimated and mirrored.
    Image picture(size_t(mw) * mh * 3);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x)
            for (int n = 0; n < 3; ++n)
                picture[(size_t(y) * mw + x) * 3 + n] = photo[(size_t(y * 4) * w + size_t(w - 1 - x * 4)) * 3 + n];
    // A 512 x 512 checker texture in slot 0.
    {
        unsigned char* t = static_cast<unsigned char*>(std::malloc(512 * 512 * 3));
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                for (int n = 0; n < 3; ++n)
                    t[(size_t(y) * 512 + x) * 3 + n] = (unsigned char)(((x / 32 + y / 32) % 2) ? 200 - 40 * n : 40 + 30 * n);
        MP_UI_SetImageSlot(0, 512, 512, t, 3);
    }

    auto record = [&](SSePa_PainterData& d) {
        d.uiWidth = unsigned(w);
        d.uiHeight = unsigned(h);
        d.uiMaskWidth = unsigned(mw);
        d.uiMaskHeight = unsigned(mh);
        d.pReference = photo.data();
        d.pSource = d.pResult = work.data();
    };
    // One timed call, best of 3, the image restored before each.
    bool ok = true;
    auto timeCall = [&](const char* label, int flags, const std::function<void(SSePa_PainterData&)>& set) {
        return benchimages::BestMs(3, [&] {
            work = photo;
            SSePa_PainterData d;
            record(d);
            set(d);
            QElapsedTimer t;
            t.start();
            const int rc = MP_UI_CalcSPEffects(&d, flags);
            const double elapsed = double(t.nsecsElapsed()) / 1e6;
            if (rc != MP_SUCCESS) {
                std::printf("%s returned %d\n", label, rc);
                ok = false;
            }
            return elapsed;
        });
    };

    const SEffect effects[] = {
        {"EffectBlend", {MP_SP_EFFECTBLEND}, true},
        {"OriginalBlend", {MP_SP_ORIGINALBLEND}, true},
        {"Blur", {MP_SP_BLUR}, true},
        {"ColorShift", {MP_SP_COLORSHIFT}, true},
        {"ColorIntensity", {MP_SP_COLORINTENSITY}, true},
        {"ColorIntensity_Neg", {MP_SP_COLORINTENSITY_NEG}, true},
        {"Expose", {MP_SP_EXPOSE}, true},
        {"Expose_Neg", {MP_SP_EXPOSE_NEG}, true},
        {"Contrast", {MP_SP_CONTRAST}, true},
        {"Contrast_Neg", {MP_SP_CONTRAST_NEG}, true},
        {"Redeyes", {MP_SP_REDEYES}, true},
        {"Sharpen", {MP_SP_SHARPEN}, true},
        {"Details", {MP_SP_DETAILS}, false},
        {"Details_Neg", {MP_SP_DETAILS_NEG}, false},
        {"Beauty", {MP_SP_BEAUTY}, false},
        {"Expose+ColorIntensity+Contrast", {MP_SP_EXPOSE, MP_SP_COLORINTENSITY, MP_SP_CONTRAST}, false},
    };
    std::printf("%-32s %10s %10s %8s\n", "effect", "plain ms", "smart ms", "x memcpy");
    for (const SEffect& e : effects) {
        if (!benchimages::BenchCaseSelected(e.label))
            continue;
        double ms[2] = {0.0, 0.0};
        for (int smart : {0, 1})
            ms[smart] = timeCall(e.label, MP_SP_STANDARD, [&](SSePa_PainterData& d) {
                for (int id : e.ids) {
                    d.pStdMask[id] = mask.data();
                    d.iStdActive[id] = 1;
                    d.fStdIntensity[id] = 0.8f;
                    d.iStdSmartMode[id] = smart;
                }
            });
        const double worst = std::max(ms[0], ms[1]) / floorMs;
        const bool met = !e.goal || worst <= 3.0;
        ok = ok && met;
        std::printf("%-32s %10.1f %10.1f %8.2f%s\n", e.label, ms[0], ms[1], worst,
                    e.goal ? (met ? "" : "  (goal 3x missed)") : "  (no goal)");
    }

    // ---- composite and texture layers ----
    struct SLayer
    {
        const char* label;
        int flags;
        bool goal;
        std::function<void(SSePa_PainterData&)> set;
    };
    auto composite = [&](SSePa_PainterData& d, float distort) {
        d.pComMask[0] = mask.data();
        d.pComImage[0] = picture.data();
        d.iComActive[0] = 1;
        d.fComIntensity[0] = 0.8f;
        d.fComZoom[0] = 1.1f;
        d.fComScrollH[0] = 0.1f;
        d.fComDistortH[0] = distort;
        d.fComDistortV[0] = distort;
        d.iComTiling[0] = 1;
        d.fComLuminance[0] = 1.2f;
        d.fComContrast[0] = 0.6f;
        d.fComSaturation[0] = 0.4f;
        d.fComTemperature[0] = 0.3f;
        d.fComAspect[0] = 1.0f;
    };
    auto texture = [&](SSePa_PainterData& d, int quality) {
        d.pTxtMask[0] = mask.data();
        d.iTxtActive[0] = 1;
        d.fTxtIntensity[0] = 0.8f;
        d.iTxtTextureIdx[0] = 0;
        d.iTxtTextureQuality[0] = quality;
        d.fTxtScale[0] = 4.0f;
        d.fTxtLuminance[0] = 1.0f;
        d.fTxtContrast[0] = 0.2f;
        d.fTxtGammaR[0] = d.fTxtGammaG[0] = d.fTxtGammaB[0] = 0.5f;
        d.fTxtColorSource[0] = 0.3f;
        d.fTxtSpecularity[0] = 30.0f;
        d.fTxtImageStructure[0] = 0.8f;
        d.fTxtDistortH[0] = 0.3f;
    };
    const SLayer layers[] = {
        {"Composite", MP_SP_COMPOSITE, true, [&](SSePa_PainterData& d) { composite(d, 0.0f); }},
        {"Composite distorted", MP_SP_COMPOSITE, false, [&](SSePa_PainterData& d) { composite(d, 0.5f); }},
        {"Texture quality 0", MP_SP_TEXTURE, false, [&](SSePa_PainterData& d) { texture(d, 0); }},
        {"Texture quality 4", MP_SP_TEXTURE, false, [&](SSePa_PainterData& d) { texture(d, 4); }},
    };
    std::printf("\n%-32s %10s %8s\n", "layer", "ms", "x memcpy");
    for (const SLayer& l : layers) {
        if (!benchimages::BenchCaseSelected(l.label))
            continue;
        const double ms = timeCall(l.label, l.flags, l.set);
        const bool met = !l.goal || ms / floorMs <= 3.0;
        ok = ok && met;
        std::printf("%-32s %10.1f %8.2f%s\n", l.label, ms, ms / floorMs,
                    l.goal ? (met ? "" : "  (goal 3x missed)") : "  (no goal)");
    }

    // ---- the Details map blur ----
    if (!benchimages::BenchCaseSelected("MapBlur")) {
        std::printf("\nGoals: %s\n", ok ? "met" : "MISSED");
        return ok ? 0 : 1;
    }
    Image plane(size_t(w) * h), blurred(size_t(w) * h);
    {
        SSePa_PainterData d;
        record(d);
        d.pResult = photo.data();
        MP_CalcSPLuminanceMap(&d, plane.data(), 0, 0, w, h, 0);
    }
    const int r = MP_CalcSPDetailMapRadius(w, h);
    auto blurMs = [&](int radius) {
        return benchimages::BestMs(3, [&] {
            QElapsedTimer t;
            t.start();
            if (MP_MT_BlurUnsignedShortBufferKernelSize(radius, 3, w, h, plane.data(), blurred.data(), 2, 2) !=
                MP_SUCCESS)
                ok = false;
            return double(t.nsecsElapsed()) / 1e6;
        });
    };
    const int radii[] = {std::max(3, r / 10), r, 5 * r};
    double radiusMs[3];
    std::printf("\nDetails map blur, 3 passes on the %d x %d luminance plane\n", w, h);
    for (int i = 0; i < 3; ++i) {
        radiusMs[i] = blurMs(radii[i]);
        std::printf("%-32s %10.1f\n", qPrintable(QString("radius %1 (%2 per pass)").arg(radii[i]).arg((radii[i] + 2) / 3)),
                    radiusMs[i]);
    }
    const double spread = std::max(radiusMs[0], std::max(radiusMs[1], radiusMs[2])) /
                          std::min(radiusMs[0], std::min(radiusMs[1], radiusMs[2]));
    const bool flat = spread <= 1.3;
    ok = ok && flat;
    std::printf("Goal (cost independent of the radius, spread <= 1.3x): %s (%.2fx)\n", flat ? "met" : "MISSED", spread);

    const QString python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    const QString dir = QDir::tempPath() + "/tarvo-bench-painter";
    QDir().mkpath(dir);
    QFile raw(dir + "/plane.u16"), script(dir + "/box.py");
    if (python.isEmpty() || !raw.open(QIODevice::WriteOnly) || !script.open(QIODevice::WriteOnly)) {
        std::printf("no /usr/bin/python3 or no temporary folder: OpenCV goal not judged\n");
        return 1;
    }
    raw.write(reinterpret_cast<const char*>(plane.data()), qint64(plane.size() * 2));
    raw.close();
    script.write(kOpenCVBoxScript);
    script.close();
    // The same boxes: our first pass takes ceil(r / 3), OpenCV one size for all three.
    const int k = (r + 2) / 3;
    QString out;
    const int threads = MP_GetThreadCount();
    const double run = RunProgram(python,
                                               {dir + "/box.py", dir + "/plane.u16", QString::number(w),
                                                QString::number(h), QString::number(2 * k + 1), "3",
                                                QString::number(threads)},
                                               threads, &out);
    if (run < 0.0) {
        std::printf("OpenCV (python3-opencv) not available: goal not judged\n");
        return 1;
    }
    const double cvMs = QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object().value("ms").toDouble(-1.0);
    const bool faster = cvMs > 0.0 && radiusMs[1] <= cvMs;
    ok = ok && faster;
    std::printf("%-32s %10.1f\n", qPrintable(QString("OpenCV blur %1x%1, 3 passes").arg(2 * k + 1)), cvMs);
    std::printf("Goal (map blur at least as fast as OpenCV blur): %s (%.2fx)\n", faster ? "met" : "MISSED",
                cvMs > 0.0 ? radiusMs[1] / cvMs : 0.0);
    std::printf("\nGoals: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
