// Geometry operators on the 24 MP photograph, on 1 thread and on all:
//  - Rotate at 7 degrees against OpenCV warpAffine (INTER_LINEAR, black
//    border) with the scale 1 / 0.9995 that aligns the two: PSNR over the
//    interior (goal above 45 dB) and time (goal: at least as fast);
//  - Stretch, Scissor and Perspective against OpenCV remap fed the same
//    source positions (maps made before the timing): share of values within
//    +-1, largest difference and time, reported;
//  - Twirl against ImageMagick -swirl 90 (time of the swirl alone: the run
//    minus a plain read and write of the same raw file), reported;
//  - Kaleidoscope at 3 and 16 corners against the memcpy floor per mirror
//    pass (t - 1 passes), reported;
//  - Lens correction against ImageMagick -distort Barrel and the wave
//    against -wave (the operation alone), reported;
//  - Offset against the memcpy floor (goal: within 3x on all threads), the
//    dissolve at 1 and 50 iterations per iteration against it, reported.
// Exits 1 when the photograph or a peer is missing or a goal is missed.
// Peers: /usr/bin/python3 with python3-opencv, ImageMagick convert
// (scripts/bench-deps). TARVO_BENCH_ONLY=rotate,remap,twirl,kaleidoscope,
// magick,offset picks parts.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using benchimages::Image;

// OpenCV warpAffine or remap on the raw RGB48 file; best of 3 in the process,
// the result written back raw.
const char* const kGeometryPeerScript = R"(
import sys, time, json, cv2, numpy as np
mode, src, dst, w, h, threads = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
a = [float(v) for v in sys.argv[7:]]
cv2.setNumThreads(threads)
img = np.fromfile(src, dtype=np.uint16).reshape(h, w, 3)
f = np.float32
if mode == 'rotate':
    M = cv2.getRotationMatrix2D((w * 0.5, h * 0.5), a[0], a[1])
    run = lambda: cv2.warpAffine(img, M, (w, h), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_CONSTANT, borderValue=0)
else:
    x, y = np.meshgrid(np.arange(w, dtype=f), np.arange(h, dtype=f))
    cx, cy, W, H = f(w * 0.5), f(h * 0.5), f(w), f(h)
    if mode == 'stretch':
        fh, fv, iz = f(a[0]), f(a[1]), f(a[2])
        mx = ((x - cx) * fh + (x - cx)) * iz + cx
        my = ((y - cy) * fv + (y - cy)) * iz + cy
    elif mode == 'scissor':
        eh, ev, iz = f(a[0]), f(a[1]), f(a[2])
        mx = ((x - cx) + (f(1) / H) * eh * W * (y - cy)) * iz + cx
        my = ((f(1) / W) * ev * H * (x - cx) + (y - cy)) * iz + cy
    else:
        v, hh, iz = f(a[0]), f(a[1]), f(a[2])
        Y0 = (y - cy) * iz + cy
        kv = np.log((f(1) / H) * v * (Y0 - cy) + f(1))
        Y1 = Y0 - (Y0 - cy) * kv
        X0 = (x - cx) * iz + cx
        X1 = X0 - (X0 - cx) * kv
        kh = np.log((f(1) / W) * hh * (X1 - cx) + f(1))
        mx = X1 - (X1 - cx) * kh
        my = Y1 - (Y1 - cy) * kh
    mx = mx.astype(f); my = my.astype(f)
    run = lambda: cv2.remap(img, mx, my, cv2.INTER_LINEAR, borderMode=cv2.BORDER_CONSTANT, borderValue=0)
best = 1e30
for _ in range(3):
    t = time.perf_counter()
    out = run()
    best = min(best, (time.perf_counter() - t) * 1000.0)
out.astype(np.uint16).tofile(dst)
print(json.dumps({"ms": best}))
)";

// State shared by the parts, which run one after another on the same buffers. main sizes all three
// images alike; the kernels fill ours and the script's result is read into peer. Each measurement
// overwrites the one before, so a comparison has to follow directly on the two runs it compares.
struct SGeometryBench
{
    // python stays empty when the interpreter is not found, which main checks before any part
    // runs. dir holds the raw files exchanged with the peer programs.
    QString python, dir;
    Image src, ours, peer;
    int w = 0, h = 0;
    // Starts true and is only ever cleared, so a miss in one part survives later parts that
    // succeed; main turns it into the exit code.
    bool ok = true;
};

// The base record that each part copies and completes with its own slider rows in p.p.
MP_Params GeometryBenchRecord()
{
    MP_Params p;
    // Clearing comes first, so a slider entry that a part does not set reads as zero and not as
    // stack garbage.
    std::memset(&p, 0, sizeof p);
    // The three weights add up to 1 (0.299 + 0.587 + 0.114).
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.kernel_exponent = 2.0f;
    p.cpu_loopstep_mulitplier = 17.5f;
    p.loopstep = 1;
    return p;
}

// Best of 3 runs of the driver into b.ours, in ms (-1 when it fails).
double GeometryBenchOurs(SGeometryBench& b, MP_KernelDriverFn* fn, const MP_Params& record)
{
    return benchimages::BestMs(3, [&] {
        // The driver takes a pointer it may write through, so each run gets a fresh copy; a change
        // made by one run cannot reach the next. The copy is made before the timer starts.
        MP_Params p = record;
        QElapsedTimer t;
        t.start();
        const int rc = fn(b.w, b.h, b.src.data(), b.ours.data(), 6, 6, &p);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // A failed run reports 1e30 ms, so it cannot win a minimum against a run that worked.
        return rc == MP_SUCCESS ? ms : 1e30;
    });
}

// The peer script in mode with args into b.peer; its ms, or -1.
double GeometryBenchPeer(SGeometryBench& b, const char* mode, const QStringList& args, int threads)
{
    QString out;
    // The order must match the script's sys.argv[1] to [6]: mode, source, destination, width,
    // height, threads. All that follows is parsed as floats, with a meaning that depends on the
    // mode.
    QStringList all = {b.dir + "/peer.py", mode, b.dir + "/src.u16", b.dir + "/peer.u16", QString::number(b.w),
                       QString::number(b.h), QString::number(threads)};
    all << args;
    // The return value serves only as a failure check. It covers the whole program run, while the
    // time that counts is taken inside the script around the OpenCV call alone.
    if (RunProgram(b.python, all, threads, &out) < 0.0)
        return -1.0;
    QFile f(b.dir + "/peer.u16");
    // The file must hold exactly two bytes for each value of peer, 6 bytes per pixel. This rejects
    // a short result and keeps the read below within the buffer.
    if (!f.open(QIODevice::ReadOnly) || f.size() != qint64(b.peer.size() * 2))
        return -1.0;
    f.read(reinterpret_cast<char*>(b.peer.data()), f.size());
    // Only the last line is parsed, so anything the script's libraries print earlier does no harm.
    // Text that is not JSON, or has no "ms", gives -1 like the other failures.
    return QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object().value("ms").toDouble(-1.0);
}

// PSNR over the pixels whose source position (turned by deg about the
// centre, offsets times 0.9995) lies at least 2 pixels inside the picture.
double GeometryBenchInteriorPsnr(const SGeometryBench& b, double deg)
{
    // The scale is folded into c and s, which map an output pixel back to its source. At 7 degrees
    // c is about 0.99205 and s about 0.12181, so a pixel 1000 to the right of the centre reads
    // 992.05 to the right and 121.8 below it. The script gets the inverse scale because warpAffine
    // inverts the matrix it is given.
    const double d = deg * 3.14159265358979 / 180.0, c = std::cos(d) * 0.9995, s = std::sin(d) * 0.9995;
    const double cx = b.w * 0.5, cy = b.h * 0.5;
    double sum = 0.0;
    // Counts channel values, three per pixel, to match the sum of squared errors.
    size_t n = 0;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            const double dx = x - cx, dy = y - cy;
            const double xs = cx + c * dx - s * dy, ys = cy + s * dx + c * dy;
            // The last column is w - 1, so w - 3 leaves the same 2 pixels on the right as 2.0 does
            // on the left. Pixels near the edge would mix in the black border, and the result
            // would measure border handling instead of interpolation.
            if (xs < 2.0 || ys < 2.0 || xs > b.w - 3.0 || ys > b.h - 3.0)
                continue;
            for (int k = 0; k < 3; ++k) {
                // Widened before multiplying, so the index is not limited to the range of int.
                const size_t i = (size_t(y) * size_t(b.w) + size_t(x)) * 3 + size_t(k);
                const double e = (double(b.ours[i]) - double(b.peer[i])) / 65535.0;
                sum += e * e;
                ++n;
            }
        }
    // Errors are scaled to a full range of 1, so PSNR reduces to 10 log10(n / sum). 45 dB means a
    // mean squared error of 3.16e-5, or about 368 steps of 65535 RMS. The lower bound on sum
    // avoids dividing by zero for identical images, and with no interior pixel the result is minus
    // infinity, which misses the goal.
    return 10.0 * std::log10(double(n) / std::max(sum, 1e-30));
}

// For each thread count the kernel fills ours, the script fills peer, and the PSNR then reads
// both.
void GeometryBenchRotate(SGeometryBench& b)
{
    std::printf("Rotate at 7 degrees against OpenCV warpAffine (INTER_LINEAR, scale 1/0.9995), best of 3\n");
    std::printf("%-8s %10s %10s %8s %12s\n", "threads", "ours ms", "OpenCV ms", "ratio", "PSNR dB");
    MP_Params p = GeometryBenchRecord();
    // The angle is entered as a share of a full turn counted down from 0.5: 7 / 360 = 0.0194 gives
    // 0.4806. It has to describe the same turn as the "7" sent to the script and the 7.0 given to
    // the PSNR.
    p.p[0][0] = 0.5f - 7.0f / 360.0f;
    p.p[1][0] = 0.5f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
    for (int threads : {1, QThread::idealThreadCount()}) {
        // Sets the kernel's threads only; the peer runs in its own process and gets the same count
        // as an argument.
        MP_InitThreadCount(threads);
        const double ours = GeometryBenchOurs(b, MP_calcPixelRotate, p);
        // 17 significant digits carry a double through text unchanged, so the script works with
        // exactly this scale.
        const double cv = GeometryBenchPeer(b, "rotate", {"7", QString::number(1.0 / 0.9995, 'g', 17)}, threads);
        if (cv < 0.0) {
            std::printf("OpenCV (python3-opencv) not available\n");
            // A missing peer ends this part and fails the bench, but main still goes on to the
            // other selected parts.
            b.ok = false;
            return;
        }
        const double psnr = GeometryBenchInteriorPsnr(b, 7.0);
        // Quality and speed must both hold, and for each thread count separately.
        const bool met = psnr > 45.0 && ours <= cv;
        b.ok = b.ok && met;
        std::printf("%-8d %10.1f %10.1f %8.2f %12.2f%s\n", threads, ours, cv, ours / cv, psnr, met ? "" : "  (missed)");
    }
    // This prints the shared flag, which speaks for this part alone because main runs it before
    // the others. A part placed ahead of it would need this one to keep its own flag, as the
    // Offset part does.
    std::printf("Goal (PSNR above 45 dB, at least as fast as warpAffine): %s\n\n", b.ok ? "met" : "MISSED");
}

// The differences and times are only printed; b.ok is cleared here only when the peer fails.
void GeometryBenchRemap(SGeometryBench& b)
{
    struct SCase
    {
        const char* name;
        // Selects the script's branch. Its last branch has no test of its own, so a name it does
        // not know would run as perspective.
        const char* mode;
        MP_KernelDriverFn* fn;
        // Slider values, written to the first entry of rows 0 to 2.
        float rows[3];
        float working[3];  // the working values the peer's maps use
    };
    // working must be derived from rows by hand, or the two sides sample different positions. For
    // Stretch, 0.3 becomes 1 - 0.3 - 0.5 = 0.2 and the third row 0.1 becomes 1 / 1.1 = 0.909. A
    // pixel 1000 to the right of the centre then reads (1000 * 0.2 + 1000) * 0.909, about 1091 to
    // the right.
    const SCase cases[] = {
        {"Stretch", "stretch", MP_calcPixelStretch, {0.3f, 0.6f, 0.1f}, {1.0f - 0.3f - 0.5f, 1.0f - 0.6f - 0.5f, 1.0f / 1.1f}},
        {"Scissor", "scissor", MP_calcPixelScissor, {0.6f, 0.45f, 0.1f}, {0.6f - 0.5f, 1.0f - 0.45f - 0.5f, 1.0f / 1.1f}},
        {"Perspective", "perspective", MP_calcPixelPerspective, {0.3f, 0.6f, 0.1f},
         {-(0.3f - 0.5f), -(0.6f - 0.5f), 1.0f / 1.1f}},
    };
    std::printf("Stretch, Scissor, Perspective against OpenCV remap of the same positions, best of 3\n");
    std::printf("%-12s %-8s %10s %10s %8s %12s %8s\n", "operator", "threads", "ours ms", "remap ms", "ratio",
                "within +-1", "max");
    for (const SCase& c : cases) {
        MP_Params p = GeometryBenchRecord();
        for (int r = 0; r < 3; ++r)
            p.p[r][0] = c.rows[r];
        p.p[3][0] = p.p[3][1] = 0.5f;
        p.p[4][1] = 100.0f;
        for (int threads : {1, QThread::idealThreadCount()}) {
            MP_InitThreadCount(threads);
            const double ours = GeometryBenchOurs(b, c.fn, p);
            QStringList args;
            for (float v : c.working)
                args << QString::number(double(v), 'g', 9);
            const double cv = GeometryBenchPeer(b, c.mode, args, threads);
            if (cv < 0.0) {
                std::printf("OpenCV (python3-opencv) not available\n");
                b.ok = false;
                return;
            }
            size_t within = 0;
            int worst = 0;
            // Runs over channel values, not pixels, and includes the borders, unlike the PSNR of
            // the rotation.
            for (size_t i = 0; i < b.ours.size(); ++i) {
                const int d = std::abs(int(b.ours[i]) - int(b.peer[i]));
                within += d <= 1;
                worst = std::max(worst, d);
            }
            std::printf("%-12s %-8d %10.1f %10.1f %8.2f %11.3f%% %8d\n", c.name, threads, ours, cv, ours / cv,
                        100.0 * double(within) / double(b.ours.size()), worst);
        }
    }
    std::printf("(reported: OpenCV interpolates with 5-bit weights, ours with 14-bit ones)\n\n");
}

void GeometryBenchTwirl(SGeometryBench& b)
{
    // A convert under /usr/local takes precedence over the one of the system.
    const QString convert = QFileInfo::exists("/usr/local/bin/convert") ? "/usr/local/bin/convert" : "/usr/bin/convert";
    const QString size = QString("%1x%2").arg(b.w).arg(b.h);
    // The raw file has no header, so depth, byte order and size have to stand before the input
    // name for ImageMagick to read it correctly.
    const QStringList io = {"-depth", "16", "-endian", "LSB", "-size", size, "rgb:" + b.dir + "/src.u16"};
    std::printf("Twirl (size 1, twist 0) against ImageMagick -swirl 90 (swirl alone), best of 3\n");
    std::printf("%-8s %10s %10s %8s\n", "threads", "ours ms", "IM ms", "ratio");
    MP_Params p = GeometryBenchRecord();
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
    for (int threads : {1, QThread::idealThreadCount()}) {
        MP_InitThreadCount(threads);
        const double ours = GeometryBenchOurs(b, MP_calcPixelTwirl, p);
        // Reads and writes the same data without an operation. Subtracting this from the full run
        // leaves the swirl without start-up and file access.
        const double plain = BestProgramMs(convert, QStringList(io) << ("rgb:" + b.dir + "/im.u16"), threads, 3);
        const double swirl =
            BestProgramMs(convert, QStringList(io) << "-swirl" << "90" << ("rgb:" + b.dir + "/im.u16"), threads, 3);
        if (plain < 0.0 || swirl < 0.0) {
            std::printf("ImageMagick convert not available\n");
            b.ok = false;
            return;
        }
        // The two times come from separate runs, so noise can bring the difference to zero or
        // below. With 900 ms against 905 ms this gives 1 ms, not -5, and the ratio stays finite
        // and positive.
        const double im = std::max(1.0, swirl - plain);
        std::printf("%-8d %10.1f %10.1f %8.2f\n", threads, ours, im, ours / im);
    }
    std::printf("\n");
}

void GeometryBenchKaleidoscope(SGeometryBench& b, double copyMs)
{
    std::printf("Kaleidoscope against the memcpy floor per mirror pass (t - 1 passes), best of 3\n");
    std::printf("%-8s %-8s %10s %12s %10s\n", "corners", "threads", "ms", "ms per pass", "x memcpy");
    // corners only sets the divisor below; the kernel sees the slider alone. Each pair must
    // therefore name the corner count that the kernel derives from that slider value.
    for (auto [slider, corners] : {std::pair{0.0f, 3}, std::pair{1.0f, 16}}) {
        MP_Params p = GeometryBenchRecord();
        p.p[0][0] = slider;
        p.p[1][0] = 0.5f;
        p.p[3][0] = 0.5f;
        p.p[4][0] = p.p[4][1] = 0.5f;
        p.p[5][1] = 100.0f;
        for (int threads : {1, QThread::idealThreadCount()}) {
            MP_InitThreadCount(threads);
            const double ms = GeometryBenchOurs(b, MP_calcPixelKaleidoskop, p);
            // 16 corners take 15 mirror passes, so 300 ms in total would count as 20 ms per pass.
            const double pass = ms / double(corners - 1);
            std::printf("%-8d %-8d %10.1f %12.1f %10.2f\n", corners, threads, ms, pass, pass / copyMs);
        }
    }
    std::printf("\n");
}

// ImageMagick's time for one operation on the raw file: the run minus a
// plain read and write, best of 3 each; -1 when convert fails.
double GeometryBenchMagickMs(const SGeometryBench& b, const QStringList& operation, int threads)
{
    const QString convert = QFileInfo::exists("/usr/local/bin/convert") ? "/usr/local/bin/convert" : "/usr/bin/convert";
    const QStringList io = {"-depth", "16", "-endian", "LSB", "-size", QString("%1x%2").arg(b.w).arg(b.h),
                            "rgb:" + b.dir + "/src.u16"};
    const double plain = BestProgramMs(convert, QStringList(io) << ("rgb:" + b.dir + "/im.u16"), threads, 3);
    // The operation goes between input and output, since convert applies its arguments in order.
    const double run = BestProgramMs(convert, QStringList(io) << operation << ("rgb:" + b.dir + "/im.u16"), threads, 3);
    if (plain < 0.0 || run < 0.0)
        return -1.0;
    return std::max(1.0, run - plain);
}

// Lens correction against -distort Barrel and the wave against -wave, time
// of the operation alone, reported.
void GeometryBenchMagickPeers(SGeometryBench& b)
{
    struct SCase
    {
        const char* name;
        MP_KernelDriverFn* fn;
        // Arguments passed to convert for the matching operation, each list entry being one
        // argument.
        QStringList magick;
    };
    MP_Params lens = GeometryBenchRecord();
    lens.p[0][0] = 0.3f;
    lens.p[1][0] = lens.p[1][1] = 0.5f;
    lens.p[2][1] = 100.0f;
    MP_Params wave = GeometryBenchRecord();
    const float waveRows[5] = {0.3f, 0.3f, 0.3f, 0.3f, 0.0f};
    for (int r = 0; r < 5; ++r)
        wave.p[r][0] = waveRows[r];
    // Fills entries 0 to 11 of row 5 with six pairs: (0, 1), (0.2, 1) and so on up to (1, 1). The
    // second value is the same throughout, so the pairs describe a flat line.
    for (int i = 0; i < 6; ++i) {
        wave.p[5][2 * i] = 0.2f * float(i);
        wave.p[5][2 * i + 1] = 1.0f;
    }
    wave.p[6][1] = 100.0f;
    const SCase cases[] = {
        {"Lens", MP_calcPixelLensCorrection, {"-distort", "Barrel", "0.0 0.0 -0.05 1.05"}},
        {"Wave", MP_calcPixelWaveDistort, {"-background", "black", "-wave", "120x1800"}},
    };
    std::printf("Lens correction against ImageMagick -distort Barrel, Wave against -wave (operation alone), best of 3\n");
    std::printf("%-8s %-8s %10s %10s %8s\n", "operator", "threads", "ours ms", "IM ms", "ratio");
    for (const SCase& c : cases)
        for (int threads : {1, QThread::idealThreadCount()}) {
            MP_InitThreadCount(threads);
            // The record is chosen by comparing the driver. Any driver other than the lens
            // correction gets the wave record, so a further case needs its own choice here.
            const double ours = GeometryBenchOurs(b, c.fn, c.fn == MP_calcPixelLensCorrection ? lens : wave);
            const double im = GeometryBenchMagickMs(b, c.magick, threads);
            if (im < 0.0) {
                std::printf("ImageMagick convert not available\n");
                b.ok = false;
                return;
            }
            std::printf("%-8s %-8d %10.1f %10.1f %8.2f\n", c.name, threads, ours, im, ours / im);
        }
    std::printf("\n");
}

// Offset against the memcpy floor (goal: within 3x on all threads) and the
// dissolve at 1 and 50 iterations per iteration against it, reported.
void GeometryBenchOffsetDissolve(SGeometryBench& b, double copyMs)
{
    std::printf("Offset and dissolve against the single-threaded memcpy floor (%.1f ms), best of 3\n", copyMs);
    std::printf("%-18s %-8s %10s %12s\n", "operator", "threads", "ms", "x memcpy");
    MP_Params offset = GeometryBenchRecord();
    offset.p[0][0] = 0.37f;
    offset.p[1][0] = 0.61f;
    offset.p[2][1] = 100.0f;
    // Kept apart from b.ok, which an earlier part may have cleared, so that the goal line below
    // speaks for Offset alone.
    bool met = true;
    for (int threads : {1, QThread::idealThreadCount()}) {
        MP_InitThreadCount(threads);
        const double ms = GeometryBenchOurs(b, MP_calcPixelOffset, offset);
        // The single-threaded run is never held to the goal. For the other, a floor of 20 ms
        // allows up to 60 ms.
        const bool goal = threads == 1 || ms <= 3.0 * copyMs;
        met = met && goal;
        std::printf("%-18s %-8d %10.1f %12.2f%s\n", "Offset", threads, ms, ms / copyMs, goal ? "" : "  (missed)");
    }
    // As with the kaleidoscope, the second number is only a divisor and must equal the iterations
    // the kernel runs at that slider value.
    for (auto [slider, iterations] : {std::pair{0.0f, 1}, std::pair{1.0f, 50}}) {
        MP_Params p = GeometryBenchRecord();
        p.p[0][0] = slider;
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.25f;
        p.p[3][1] = 100.0f;
        for (int threads : {1, QThread::idealThreadCount()}) {
            MP_InitThreadCount(threads);
            const double ms = GeometryBenchOurs(b, MP_calcPixelDissolve, p);
            const double per = ms / double(iterations);
            std::printf("Dissolve %-9d %-8d %10.1f %12.2f (per iteration)\n", iterations, threads, ms, per / copyMs);
        }
    }
    // Merged only after the dissolve runs, which are reported and cannot change met.
    b.ok = b.ok && met;
    std::printf("Goal (Offset within 3x of memcpy on all threads): %s\n\n", met ? "met" : "MISSED");
}

}  // namespace

// Prepares the buffers and the exchange files, runs the selected parts in a fixed order and
// removes the large files at the end.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SGeometryBench b;
    QString input;
    if (!benchimages::StartPhotoBench(input, b.src, b.w, b.h))
        return 1;
    // Both buffers need their full size now, because the drivers and the file read write through
    // raw pointers and never resize them.
    b.ours.assign(b.src.size(), 0);
    b.peer.assign(b.src.size(), 0);
    // ours serves as scratch space for the copy here. The time returned is the unit in which the
    // kaleidoscope, Offset and dissolve results are given.
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(b.src, b.w, b.h, b.ours);
    b.python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    b.dir = QDir::tempPath() + "/tarvo-bench-geometry";
    QDir().mkpath(b.dir);
    QFile raw(b.dir + "/src.u16"), script(b.dir + "/peer.py");
    // Opening for writing truncates both files, so nothing left by an earlier run is read again.
    if (b.python.isEmpty() || !raw.open(QIODevice::WriteOnly) || !script.open(QIODevice::WriteOnly)) {
        std::printf("no /usr/bin/python3 or no temporary folder\n");
        return 1;
    }
    raw.write(reinterpret_cast<const char*>(b.src.data()), qint64(b.src.size() * 2));
    // Closing flushes Qt's buffer. Without it the peer programs could find an incomplete file.
    raw.close();
    script.write(kGeometryPeerScript);
    script.close();
    if (benchimages::BenchCaseSelected("rotate"))
        GeometryBenchRotate(b);
    if (benchimages::BenchCaseSelected("remap"))
        GeometryBenchRemap(b);
    if (benchimages::BenchCaseSelected("twirl"))
        GeometryBenchTwirl(b);
    if (benchimages::BenchCaseSelected("kaleidoscope"))
        GeometryBenchKaleidoscope(b, copyMs);
    if (benchimages::BenchCaseSelected("magick"))
        GeometryBenchMagickPeers(b);
    if (benchimages::BenchCaseSelected("offset"))
        GeometryBenchOffsetDissolve(b, copyMs);
    // Some of these files may not exist, depending on the parts that ran; remove then just returns
    // false. The small script and the folder stay and are reused by the next run.
    QFile::remove(b.dir + "/src.u16");
    QFile::remove(b.dir + "/peer.u16");
    QFile::remove(b.dir + "/im.u16");
    std::printf("Goals: %s\n", b.ok ? "met" : "MISSED");
    return b.ok ? 0 : 1;
}
