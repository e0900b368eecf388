// The colour module, 3D LUTs and focus peaking on the benchmark photograph
// (24 MP RGB48), in one run:
//  - MP_calcLUTtoImage at n = 17, 33 and 64 with a LUT written to a ".cube"
//    file and read back, against ffmpeg lut3d (trilinear) on the same raw
//    pixels, less a "-vf null" run of the same command; results within 2 steps
//    and at least as fast;
//  - MP_calcLUTtoLUTCalc at n = 64 with every step on: faster than one
//    application of that LUT to the photograph;
//  - the focus-peaking overlay against OpenCV 3 x 3 dilate and erode of the
//    grey plane (the peak difference max(dilate - grey, grey - erode)): the
//    overlay colours exactly the pixels whose OpenCV peak reaches the
//    threshold, and it is at least as fast;
//  - MP_UI_CalcCMEffects with 10 layers against a single-threaded memcpy:
//    every layer (timed alone) within 3x.
// Best of 3 everywhere. Exits 1 when the data or a peer is missing or a goal
// is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peers: ffmpeg, /usr/bin/python3 with python3-opencv (scripts/bench-deps).
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/editing/mp_color_layers.h"
#include "engine/editing/mp_focus_peaking.h"
#include "engine/editing/mp_lut3d.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using benchimages::Image;
using Lut = std::vector<float>;

// Divides as double, so fractions of a millisecond survive: 1500000 ns gives 1.5.
double ElapsedMs(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// A look with every step on (n points), from the identity.
Lut CubeBenchLook(int n, bool everyStep)
{
    // The size_t cast comes first so the product is not formed in int; n = 64 gives 262144 entries
    // and 786432 floats. The calculation reads one buffer and writes the other.
    Lut id(size_t(n) * n * n * 3), out(id.size());
    MP_CreateIdentityLUT(n, id.data());
    const float a = everyStep ? 0.6f : 0.5f, t = everyStep ? 0.3f : 0.35385185f;
    const float p = everyStep ? 0.2f : 0.0f;
    // Only the arguments derived from everyStep differ between the two looks; literals such as
    // 0.55f and 0.65f go to both. Keep the order in step with the engine's declaration, since a
    // swapped pair of floats would still compile.
    MP_calcLUTtoLUTCalc(n, id.data(), out.data(), 1.0f, 0.55f, 0.6f, 0.65f, everyStep ? 0.2f : 0.0f,
                        everyStep ? 0.9f : 1.0f, everyStep ? 0.1f : 0.0f, a, a, a, a, a, t, a, a, a, a, a, t, a, a,
                        a, a, a, t, a, a, 0, 0.6f, 0.45f, 0.55f, 0.6f, 0.4f, 0.6f, 0.5f, 0.5f, 0.55f, 0.5f, 0.6f,
                        0.5f, a, a, a, a, a, a, a, a, a, a, a, a, p, p, p, p, p, p, p);
    return out;
}

// Writes the size header, then one line per entry in memory order. Six decimals round the values,
// which is why the caller reads the file back: our code then works from the same rounded numbers
// as ffmpeg.
bool WriteCube(const QString& path, int n, const Lut& lut)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream s(&f);
    s << "LUT_3D_SIZE " << n << "\n";
    // Takes three floats at a time, so the LUT length must be a multiple of 3.
    for (size_t i = 0; i < lut.size(); i += 3)
        s << QString::asprintf("%.6f %.6f %.6f\n", lut[i], lut[i + 1], lut[i + 2]);
    return true;
}

// The entries of a ".cube" file as written above (red fastest).
bool ReadCube(const QString& path, int n, Lut& lut)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Drops old contents first, because the values are appended and the final check counts them
    // all.
    lut.clear();
    QTextStream s(&f);
    while (!s.atEnd()) {
        const QStringList parts = s.readLine().split(' ', Qt::SkipEmptyParts);
        // Only lines with exactly three fields are entries. "LUT_3D_SIZE 17" has two and is
        // skipped by the count alone.
        if (parts.size() == 3 && !parts[0].startsWith("LUT"))
            for (const QString& v : parts)
                lut.push_back(v.toFloat());
    }
    // The value count must fit the grid: n = 17 needs 4913 entries, that is 14739 floats. A file
    // with too few or too many values is refused.
    return lut.size() == size_t(n) * n * n * 3 && MP_LUTSizeValid(n);
}

// The caller sizes img beforehand; the file must hold exactly that many 16-bit samples, otherwise
// nothing is read and the result is false.
bool ReadRaw(const QString& path, Image& img)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() != qint64(img.size() * 2))
        return false;
    return f.read(reinterpret_cast<char*>(img.data()), f.size()) == f.size();
}

// count is in samples, not pixels or bytes. The samples go out in the machine's own byte order,
// which agrees with ffmpeg's rgb48le on a little-endian machine.
bool WriteRaw(const QString& path, const unsigned short* data, size_t count)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char*>(data), qint64(count * 2)) == qint64(count * 2);
}

// ffmpeg on the raw RGB48 photograph with a filter; best of 3 in ms, -1 on failure.
double FfmpegMs(const QString& in, const QString& out, int w, int h, const QString& filter, int threads)
{
    // Position matters to ffmpeg: options before -i describe the input, later ones the output. Raw
    // video has no header, so format and size must be given, and -y lets repeated runs overwrite
    // the same output file.
    const QStringList args = {"-v", "error", "-threads", QString::number(threads), "-filter_threads",
                              QString::number(threads), "-f", "rawvideo", "-pix_fmt", "rgb48le", "-s",
                              QString("%1x%2").arg(w).arg(h), "-i", in, "-vf", filter, "-f", "rawvideo", "-pix_fmt",
                              "rgb48le", "-y", out};
    return BestProgramMs("ffmpeg", args, threads, 3);
}

// work is scratch space of the same size as src. The result is false for a missed goal and also
// when a file or ffmpeg fails, so an unjudged goal counts as missed.
bool CompareLutApplication(const QString& dir, const Image& src, int w, int h, Image& work)
{
    const int threads = MP_GetThreadCount();
    const QString raw = dir + "/photo.rgb48", outRaw = dir + "/ffmpeg.rgb48";
    if (!WriteRaw(raw, src.data(), src.size())) {
        std::printf("cannot write %s\n", qPrintable(raw));
        return false;
    }
    // This run costs ffmpeg's start, reading and writing without any LUT work; it is subtracted
    // from each lut3d time below.
    const double nullMs = FfmpegMs(raw, outRaw, w, h, "null", threads);
    if (nullMs < 0.0) {
        std::printf("ffmpeg not available: LUT goals not judged\n");
        return false;
    }
    bool ok = true;
    Image theirs(src.size());
    std::printf("MP_calcLUTtoImage against ffmpeg lut3d (trilinear) less -vf null (%.1f ms), %d threads\n", nullMs,
                threads);
    std::printf("%-4s %10s %10s %8s %9s\n", "n", "ours ms", "ffmpeg ms", "ratio", "max diff");
    for (int n : {17, 33, 64}) {
        const QString cube = dir + QString("/look%1.cube").arg(n);
        Lut lut;
        if (!WriteCube(cube, n, CubeBenchLook(n, false)) || !ReadCube(cube, n, lut)) {
            std::printf("cannot write or read %s\n", qPrintable(cube));
            return false;
        }
        const double ours = benchimages::BestMs(3, [&] {
            // The LUT is applied in place, so each run needs a fresh photograph. The copy comes
            // before the timer starts and is not counted.
            std::copy(src.begin(), src.end(), work.begin());
            QElapsedTimer t;
            t.start();
            MP_calcLUTtoImage(w, h, n, lut.data(), 0, work.data());
            return ElapsedMs(t);
        });
        const double lutMs = FfmpegMs(raw, outRaw, w, h, "lut3d=file=" + cube + ":interp=trilinear", threads);
        // The output file is shared by the null run and all three sizes, so it has to be read
        // before the next round overwrites it.
        if (lutMs < 0.0 || !ReadRaw(outRaw, theirs)) {
            std::printf("ffmpeg lut3d failed\n");
            return false;
        }
        // work still holds the result of the last timed run, so no further application is needed
        // for the comparison.
        int diff = 0;
        for (size_t i = 0; i < work.size(); ++i)
            diff = std::max(diff, std::abs(int(work[i]) - int(theirs[i])));
        // With 480 ms for lut3d and 300 ms for null the peer time is 180 ms. If noise makes the
        // difference zero or negative, the floor keeps the ratio below finite.
        const double peer = std::max(0.001, lutMs - nullMs);
        const bool met = diff <= 2 && ours <= peer;
        // A miss is remembered but does not end the loop, so the table still shows the remaining
        // sizes.
        ok = ok && met;
        std::printf("%-4d %10.1f %10.1f %8.2f %9d%s\n", n, ours, peer, ours / peer, diff, met ? "" : "  (missed)");
    }
    // The calculation at 64 points, every step on, against one application.
    const Lut id = CubeBenchLook(64, false);
    // Filled inside the timed lambda below; the result of its last run is the LUT that the
    // application test then uses, so the calculation must come first.
    Lut look(id.size());
    const double calc = benchimages::BestMs(3, [&] {
        QElapsedTimer t;
        t.start();
        // The timed span covers the whole helper: allocating both buffers, the identity grid and
        // the calculation.
        look = CubeBenchLook(64, true);
        return ElapsedMs(t);
    });
    const double apply = benchimages::BestMs(3, [&] {
        std::copy(src.begin(), src.end(), work.begin());
        QElapsedTimer t;
        t.start();
        MP_calcLUTtoImage(w, h, 64, look.data(), 0, work.data());
        return ElapsedMs(t);
    });
    const bool met = calc < apply;
    ok = ok && met;
    std::printf("MP_calcLUTtoLUTCalc n = 64, every step: %.1f ms; one application: %.1f ms%s\n\n", calc, apply,
                met ? "" : "  (missed)");
    return ok;
}

// Only the OpenCV expression is inside the timer; reading and writing the planes are not. The
// neighbourhood includes the pixel itself, so neither difference can be negative: a grey of 1000
// among neighbours from 900 to 5000 gives max(4000, 100) = 4000. The time is printed as JSON on
// the last line, where the caller looks for it.
const char* const kPeakingScript = R"(
import sys, time, json, cv2, numpy as np
path, out, w, h, threads = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
cv2.setNumThreads(threads)
g = np.fromfile(path, dtype=np.uint16).reshape(h, w)
k = np.ones((3, 3), np.uint8)
best = 1e30
for _ in range(3):
    t = time.perf_counter()
    peak = cv2.max(cv2.subtract(cv2.dilate(g, k), g), cv2.subtract(g, cv2.erode(g, k)))
    best = min(best, (time.perf_counter() - t) * 1000.0)
peak.tofile(out)
print(json.dumps({"ms": best}))
)";

bool CompareFocusPeaking(const QString& dir, const Image& src, int w, int h, Image& work)
{
    const int threads = MP_GetThreadCount();
    const size_t pixels = size_t(w) * h;
    std::vector<unsigned short> grey(pixels);
    // OpenCV gets the engine's own grey plane, so a disagreement cannot come from two different
    // grey conversions.
    MP_MT_CalcGreyPlane(w, h, src.data(), grey.data());
    const QString greyPath = dir + "/grey.u16", peakPath = dir + "/peak.u16", script = dir + "/peak.py";
    QFile py(script);
    if (!WriteRaw(greyPath, grey.data(), pixels) || !py.open(QIODevice::WriteOnly)) {
        std::printf("cannot write the grey plane\n");
        return false;
    }
    py.write(kPeakingScript);
    // Closing flushes the script to disk before Python opens it.
    py.close();
    QString out;
    // The returned time is used only to detect failure; the script's own figure leaves out
    // interpreter start and file access.
    if (RunProgram("/usr/bin/python3",
                   {script, greyPath, peakPath, QString::number(w), QString::number(h), QString::number(threads)},
                   threads, &out) < 0.0) {
        std::printf("OpenCV (python3-opencv) not available: focus-peaking goal not judged\n");
        return false;
    }
    // trimmed() removes the newline that print adds, without which the last section would be
    // empty. Output that does not parse yields -1 and is caught by the check below.
    const double cvMs =
        QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object().value("ms").toDouble(-1.0);
    // One sample per pixel here, not three; ReadRaw compares the file size with this length.
    Image peak(pixels);
    if (cvMs <= 0.0 || !ReadRaw(peakPath, peak)) {
        std::printf("OpenCV gave no peak plane\n");
        return false;
    }
    // Integer division gives 4095, so a peak of 4095 must be coloured and one of 4094 must not.
    const int threshold = 65535 / 16;
    const double ours = benchimages::BestMs(3, [&] {
        std::copy(src.begin(), src.end(), work.begin());
        QElapsedTimer t;
        t.start();
        MP_ApplyFocusPeakingOverlay(w, h, work.data(), 0, 0, 255, threshold);
        return ElapsedMs(t);
    });
    // Blue blend: coloured pixels have blue above red; grey ones are the grey value.
    size_t wrong = 0, coloured = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned short* p = work.data() + 3 * i;
        const bool marked = p[2] != p[0];
        coloured += marked;
        // A pixel is wrong if its marking disagrees with OpenCV, or if it is unmarked and no
        // longer holds its grey value. Blue needs no test of its own, since unmarked already means
        // blue equals red.
        if (marked != (peak[i] >= threshold) || (!marked && (p[0] != grey[i] || p[1] != grey[i])))
            ++wrong;
    }
    const bool met = wrong == 0 && ours <= cvMs;
    std::printf("Focus-peaking overlay: %.1f ms; OpenCV dilate/erode peak: %.1f ms; ratio %.2f; %zu pixels coloured, "
                "%zu disagree%s\n\n",
                ours, cvMs, ours / cvMs, coloured, wrong, met ? "" : "  (missed)");
    return met;
}

bool CompareColourModule(const Image& src, int w, int h, Image& work)
{
    const double copyMs = benchimages::MemcpyMs(src, work, 5);
    SCMEffectsParams all;
    // Layer 3 selects hues 0.3 to 0.55 and moves them to 0.35. The ranges are wider than the 0.1
    // spacing, so neighbouring layers overlap, and layer 9 reaches 1.15, past the end of the hue
    // circle.
    for (int i = 0; i < 10; ++i) {
        all.aiActive[i] = 1;
        all.afSrcHueMin[i] = float(i) * 0.1f;
        all.afSrcHueMax[i] = float(i) * 0.1f + (i % 2 ? 0.25f : 0.12f);
        all.afSrcSatMin[i] = 0.1f;
        all.afSrcSatMax[i] = 0.9f;
        all.afSrcVal[i] = 0.2f;
        all.afSrcSoftness[i] = 0.3f;
        all.afDstHue[i] = all.afSrcHueMin[i] + 0.05f;
        all.afDstSat[i] = 0.6f;
        all.afDstVal[i] = 0.25f;
        all.afDstSatContrast[i] = 0.55f;
        all.afDstValContrast[i] = 0.5f;
    }
    all.iWidth = w;
    all.iHeight = h;
    // Source and destination are separate buffers, so these runs need no fresh copy beforehand,
    // unlike the in-place tests.
    all.pSrc = const_cast<unsigned short*>(src.data());
    all.pDst = work.data();
    const double tenMs = benchimages::BestMs(3, [&] {
        QElapsedTimer t;
        t.start();
        MP_UI_CalcCMEffects(&all);
        return ElapsedMs(t);
    });
    double worst = 0.0;
    for (int i = 0; i < 10; ++i) {
        // A copy of the parameters keeps the image pointers and layer values; just the active
        // flags change, leaving layer i alone switched on.
        SCMEffectsParams one = all;
        for (int k = 0; k < 10; ++k)
            one.aiActive[k] = k == i;
        worst = std::max(worst, benchimages::BestMs(3, [&] {
                             QElapsedTimer t;
                             t.start();
                             MP_UI_CalcCMEffects(&one);
                             return ElapsedMs(t);
                         }));
    }
    // The goal rests on the slowest single layer; the ten-layer time is printed for information.
    const bool met = worst <= 3.0 * copyMs;
    std::printf("Colour module: 10 layers %.1f ms, slowest single layer %.1f ms, memcpy %.1f ms, ratio %.2f%s\n",
                tenMs, worst, copyMs, worst / copyMs, met ? "" : "  (missed)");
    return met;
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
    // An unset or non-numeric variable reads as 0 and keeps the engine's default. This comes
    // before the comparisons because they pass the engine's thread count on to ffmpeg and OpenCV.
    if (const int t = qEnvironmentVariableIntValue("TARVO_BENCH_THREADS"); t > 0)
        MP_InitThreadCount(t);
    // One scratch image serves all three comparisons; each overwrites it.
    Image work(img.size());
    benchimages::PrintImageAndMemcpyFloor(img, w, h, work);
    const QString dir = QDir::tempPath() + "/tarvo-bench-cmlut";
    QDir().mkpath(dir);
    bool ok = CompareLutApplication(dir, img, w, h, work);
    // The call stands left of && so that it still runs after an earlier miss.
    ok = CompareFocusPeaking(dir, img, w, h, work) && ok;
    ok = CompareColourModule(img, w, h, work) && ok;
    std::printf("\nGoals: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
