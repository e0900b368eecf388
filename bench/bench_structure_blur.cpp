// Focus blur, tilt shift and bokeh on the benchmark photograph (24 MP RGB48)
// at their catalogue defaults, beside OpenCV on a 32-bit float copy:
// - focus blur against bilateralFilter with about the same samples per pixel
//   (a disc of d = 2 sqrt(N / pi) + 1 for the N samples of an inner window);
//   its border stretches (within the widest row half-width of the left or
//   right edge, where the window is clipped) timed apart on a strip of the
//   photograph that is border only, in ns per pixel beside the full image;
// - tilt shift against blur (box of the same half-size), and the sharp band
//   along its line (weight <= 0.025) beside a memcpy of the same pixels: what
//   a run with a sharp band saves over a run that blurs everything (both with
//   a 1 px window, which sharp pixels do not read);
// - the bokeh gather against filter2D with the same disc on the reduced image.
// Goals: focus and bokeh at least as fast as their peer, the sharp band of
// the tilt shift no dearer than a single-threaded memcpy of its pixels. Exits 1
// when the data or the peer is missing or a goal is missed.
// TARVO_BENCH_ONLY=band runs the sharp band alone, =peers the rest.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peer: apt-get install python3-opencv.
#include "bench/bench_footprint.h"
#include "engine/operators/structure/mp_structure_blur.h"
#include "engine/runtime/mp_memory.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Image = benchimages::Image;

// Peer timings on float32 copies (ms): bilateralFilter (d, sigmaSpace), blur
// (box side), filter2D of a disc of the given side on the image reduced by
// the given scale.
const char* const kPeerScript = R"(
import sys, time, json, cv2, numpy as np
cv2.setNumThreads(int(sys.argv[7]))
src = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED).astype(np.float32)
d, sigma, box, scale, disc = int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6])
res = {}
def best(f, n=2):
    t_best = 1e30
    for _ in range(n):
        t = time.time(); f(); t_best = min(t_best, (time.time() - t) * 1000)
    return t_best
res['bilateral'] = best(lambda: cv2.bilateralFilter(src, d, 0.25 * 65535.0, sigma), 1)
res['blur'] = best(lambda: cv2.blur(src, (box, box)))
small = cv2.resize(src, (int(src.shape[1] * scale), int(src.shape[0] * scale)), interpolation=cv2.INTER_AREA)
yy, xx = np.mgrid[0:disc, 0:disc]
r = disc * 0.44
k = (((xx + 0.5 - disc / 2) ** 2 + (yy + 0.5 - disc / 2) ** 2) <= r * r).astype(np.float32)
k /= k.sum()
res['filter2d'] = best(lambda: cv2.filter2D(small, -1, k))
print(json.dumps(res))
)";

MP_Params FocusRecord()
{
    const float sliders[5] = {0.75f, 0.5f, 0.5f, 0.0f, 0.0f};
    MP_Params p = benchfootprint::Record("MP_calcPixelFocus", sliders, 4, 3, -1, 500.0f, 0);
    p.p[2][0] = p.p[2][1] = 0.5f;
    return p;
}

// radius > 0: a window of that many pixels instead of the default one.
MP_Params TiltRecord(int radius = 0)
{
    const float sliders[6] = {0.35f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f};
    MP_Params p = benchfootprint::Record("MP_calcPixelTiltShift", sliders, 5, 4, -1, 500.0f, radius);
    const float line[4] = {0.1f, 0.4f, 0.9f, 0.6f};
    for (int i = 0; i < 4; ++i)
        p.p[3][i] = line[i];
    return p;
}

MP_Params BokehRecord()
{
    MP_Params p{};
    MP_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    const float sliders[6] = {0.0f, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f};
    for (int k = 0; k < 6; ++k)
        p.p[k][0] = sliders[k];
    p.p[6][1] = 100.0f;
    return p;
}

// Samples of an inner window of half-size h, step s and half-widths lx.
int WindowSamples(const MP_Params& p, MP_Footprint f)
{
    int n = 0;
    for (int ky = -f.radius; ky <= f.radius; ky += f.step)
        n += 2 * (p.lx[500 + ky] / f.step) + 1;
    return n;
}

// A disc kernel in the bench's bokeh slot (64 x 64 RGB48).
void PutBenchBokehKernel()
{
    auto* px = static_cast<unsigned short*>(std::malloc(64 * 64 * 6));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = float(x) + 0.5f - 32.0f, dy = float(y) + 0.5f - 32.0f;
            const unsigned short v = dx * dx + dy * dy <= 28.0f * 28.0f ? 65535 : 0;
            for (int c = 0; c < 3; ++c)
                px[(y * 64 + x) * 3 + c] = v;
        }
    MP_UI_SetImageSlot(68, 64, 64, px, 6);
}

// Columns [x0, x0 + cw) of the photograph.
Image Strip(const Image& src, int w, int h, int x0, int cw)
{
    Image out(size_t(cw) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[size_t(y) * cw * 3], &src[(size_t(y) * w + x0) * 3], size_t(cw) * 6);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    Image img;
    int w = 0, h = 0;
    if (!benchimages::StartPhotoBench(input, img, w, h))
        return 1;
    const int threads = MP_GetThreadCount();
    Image dst(img.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(img, w, h, dst);
    PutBenchBokehKernel();

    const MP_Params focus = FocusRecord(), tilt = TiltRecord(), bokeh = BokehRecord();
    const MP_Footprint ff = MP_BlurWindow(focus.p[0][0], &focus);
    const MP_Footprint tf = MP_BlurWindow(tilt.p[0][0], &tilt);
    const int samples = WindowSamples(focus, ff);
    const int d = 2 * int(std::sqrt(double(samples) / 3.14159265)) + 1;
    const float t = 0.5f * 0.2f + 0.3f;
    const int disc = int(64.0f * (t * 0.5f * 5.0f)) & ~1;
    std::printf("focus: h %d step %d, %d samples a pixel (bilateral d %d); tilt shift: h %d step %d; bokeh: %d px\n\n",
                ff.radius, ff.step, samples, d, tf.radius, tf.step, disc);

    bool ok = true;
    auto run = [&](const char* name, const MP_Params& p, const Image& src, int sw, int sh, int runs) {
        Image out(src.size());
        const double ms = benchimages::BestMs(runs, [&] { return benchfootprint::RunMs(name, p, src, out, sw, sh); });
        if (ms < 0.0) {
            std::printf("%s failed\n", name);
            ok = false;
        }
        return ms;
    };
    if (benchimages::BenchCaseSelected("peers")) {
        const QString python = QFile::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
        const QString work = QDir::tempPath() + "/tarvo_bench_structure_blur";
        QDir().mkpath(work);
        const QString script = work + "/peer.py";
        QJsonObject peer;
        if (!python.isEmpty() && benchfootprint::WriteScript(script, kPeerScript))
            peer = benchfootprint::RunPython(python, script,
                                             {input, QString::number(d), QString::number(ff.radius),
                                              QString::number(2 * tf.radius + 1), QString::number(t),
                                              QString::number(disc), QString::number(threads)},
                                             threads);
        if (peer.isEmpty()) {
            std::printf("OpenCV not available (apt-get install python3-opencv)\n");
            return 1;
        }
        const double bilateral = peer.value("bilateral").toDouble(), blur = peer.value("blur").toDouble();
        const double filter2d = peer.value("filter2d").toDouble();

        std::printf("%-26s %8s %10s %10s %10s\n", "case", "threads", "ms", "peer ms", "x peer");
        for (int th : {1, threads}) {
            MP_InitThreadCount(th);
            const double fm = run("MP_calcPixelFocus", focus, img, w, h, th == 1 ? 1 : 2);
            std::printf("%-26s %8d %10.0f %10.0f %10.2f\n", "focus", th, fm, bilateral, fm / bilateral);
            const double tm = run("MP_calcPixelTiltShift", tilt, img, w, h, 2);
            std::printf("%-26s %8d %10.0f %10.0f %10.2f\n", "tilt shift", th, tm, blur, tm / blur);
            const double bm = run("MP_calcPixelBokehBlur", bokeh, img, w, h, 2);
            std::printf("%-26s %8d %10.0f %10.0f %10.2f  (whole driver)\n", "bokeh", th, bm, filter2d, bm / filter2d);
            if (th == threads) {
                if (fm > bilateral) {
                    std::printf("  goal missed: focus slower than bilateralFilter\n");
                    ok = false;
                }
                if (bm > filter2d) {
                    std::printf("  goal missed: bokeh slower than filter2D\n");
                    ok = false;
                }
            }
        }
        MP_InitThreadCount(threads);

        // Border stretches: a strip two widest half-widths wide is border only.
        const int lxMax = std::max(1, int(focus.lx_max));
        const int sw = std::min(w, 2 * lxMax);
        const Image strip = Strip(img, w, h, (w - sw) / 2, sw);
        const double full = run("MP_calcPixelFocus", focus, img, w, h, 2);
        const double border = run("MP_calcPixelFocus", focus, strip, sw, h, 2);
        std::printf("\nfocus ns per pixel: %.1f over the image (middle mostly), %.1f on a %d px border-only strip\n",
                    full * 1e6 / (double(w) * h), border * 1e6 / (double(sw) * h), sw);
    }

    // The sharp band: "Breite" 1 (weight ae^4) and a horizontal line through
    // the middle keep the rows within 0.1988 of it sharp (a share f); the
    // same line far below the image blurs every pixel. The sharp pixels'
    // cost is what the first run saves over the second. Sharp pixels read no
    // window, so both runs take the smallest one (1 px): the blurred rows
    // then cost least and their noise hides the band least.
    MP_Params sharp = TiltRecord(1);
    for (int i = 0; i < 4; ++i)
        sharp.p[3][i] = tilt.p[3][i];
    sharp.p[1][0] = 1.0f;
    sharp.p[3][0] = 0.0f;
    sharp.p[3][2] = 1.0f;
    sharp.p[3][1] = sharp.p[3][3] = 0.5f;
    MP_Params blurred = sharp;
    blurred.p[3][1] = blurred.p[3][3] = 10.0f;
    int sharpRows = 0;
    for (int y = 0; y < h; ++y)
        sharpRows += std::fabs(float(y) / float(h) - 0.5f) * 2.0f <= std::pow(0.025f, 1.0f / 3.991f);
    const double f = double(sharpRows) / double(h);
    const double withBand = run("MP_calcPixelTiltShift", sharp, img, w, h, 7);
    const double allBlurred = run("MP_calcPixelTiltShift", blurred, img, w, h, 7);
    const double bandMs = withBand - (1.0 - f) * allBlurred;
    const double bandCopy = copyMs * f;
    std::printf("tilt shift sharp band: %.0f %% of the rows, %.1f ms (whole run %.1f, all blurred %.1f), "
                "memcpy of them %.1f ms: %.2fx (goal 1x)\n",
                100.0 * f, bandMs, withBand, allBlurred, bandCopy, bandMs / bandCopy);
    if (bandMs <= 0.0) {
        std::printf("  not judged: the band is below the two runs' noise\n");
        ok = false;
    } else if (bandMs > bandCopy) {
        std::printf("  goal missed: the sharp band costs more than a copy\n");
        ok = false;
    }
    // The same in processor time (all threads), which other processes on the
    // machine disturb far less than the wall clock.
    auto cpuMs = [&](const MP_Params& p, int runs) {
        Image out(img.size());
        return benchimages::BestMs(runs, [&] {
            timespec a{}, b{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
            benchfootprint::RunMs("MP_calcPixelTiltShift", p, img, out, w, h);
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
            return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
        });
    };
    const double bandCpu = cpuMs(sharp, 7) - (1.0 - f) * cpuMs(blurred, 7);
    const double copyCpu = benchimages::BestMs(5, [&] {
        timespec a{}, b{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        std::memcpy(dst.data(), img.data(), img.size() * 2);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
    }) * f;
    std::printf("  in processor time: band %.1f ms, memcpy of its rows %.1f ms: %.2fx; %.1f ns a band pixel\n",
                bandCpu, copyCpu, bandCpu / copyCpu, bandCpu * 1e6 / (f * double(w) * double(h)));
    std::printf("\nGoals: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
