// The painter's mask tools on the benchmark photograph (24 MP RGB48), masks
// of the photo's size:
//  - brush latency with the 1414-pixel brush: per move the stamp (fill brush
//    at edge detection 0.5, then the raycast brush), an add, a smooth,
//    MP_UI_CalcSPEffects on the brush region with three Standard layers
//    (Expose, Contrast, Details) and the 1414 x 1414 overlay; median and p95
//    over 100 moves against one whole-image recalculation in the same run
//    (goal: median under a quarter of it);
//  - flood fill of an open and a maze mask against OpenCV floodFill
//    (4-connected, on mask < v): filled areas identical, goal within 2x;
//  - the 3 x 3 median against OpenCV medianBlur 3 x 3: bit-identical, goal at
//    least as fast.
// Exits 1 when the data is missing, a result differs or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peer: apt-get install python3-opencv (scripts/bench-deps); without it the
// OpenCV goals are not judged.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/editing/mp_mask_brush.h"
#include "engine/editing/mp_mask_ops.h"
#include "engine/editing/mp_mask_pick.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/runtime/mp_memory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using benchimages::Image;

// fill: floodFill of a copy at the seed, 4-connected, on pixels below v
// (a 0/1 image of mask < v, flood value 2), best of 3; writes the filled
// mask (v where filled) next to the input. median: medianBlur 3 x 3.
const char* const kOpenCVMaskScript = R"(
import sys, time, json, cv2, numpy as np
mode, path, w, h, threads = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
cv2.setNumThreads(threads)
m = np.fromfile(path, dtype=np.uint16).reshape(h, w)
best = 1e30
if mode == "fill":
    sx, sy, v = int(sys.argv[6]), int(sys.argv[7]), int(sys.argv[8])
    for _ in range(3):
        t = time.perf_counter()
        open_ = (m < v).astype(np.uint8)
        open_[sy, sx] = 1
        ff = np.zeros((h + 2, w + 2), np.uint8)
        cv2.floodFill(open_, ff, (sx, sy), 2, 0, 0, 4)
        out = m.copy()
        out[open_ == 2] = v
        best = min(best, (time.perf_counter() - t) * 1000.0)
else:
    for _ in range(3):
        t = time.perf_counter()
        out = cv2.medianBlur(m, 3)
        best = min(best, (time.perf_counter() - t) * 1000.0)
out.tofile(path + ".out")
print(json.dumps({"ms": best}))
)";

double MaskBenchPercentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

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
    benchimages::PrintImageAndMemcpyFloor(photo, w, h, work);
    bool ok = true;
    const int threads = MP_GetThreadCount();

    // ---- brush latency ----
    Image mask(size_t(w) * h, 0), expose(size_t(w) * h, 0), contrast(size_t(w) * h, 0);
    std::vector<unsigned int> overlay(size_t(MP_BRUSH_STAMP_SIZE) * MP_BRUSH_STAMP_SIZE);
    auto record = [&](SSePa_PainterData& d, int ax, int ay) {
        d.uiWidth = unsigned(w);
        d.uiHeight = unsigned(h);
        d.uiMaskWidth = unsigned(w);
        d.uiMaskHeight = unsigned(h);
        d.pReference = photo.data();
        d.pSource = d.pResult = work.data();
        d.iAreaX = ax;
        d.iAreaY = ay;
        d.fAreaScale = 1.0f;
        const int ids[3] = {MP_SP_EXPOSE, MP_SP_CONTRAST, MP_SP_DETAILS};
        unsigned short* masks[3] = {expose.data(), contrast.data(), mask.data()};
        for (int i = 0; i < 3; ++i) {
            d.pStdMask[ids[i]] = masks[i];
            d.iStdActive[ids[i]] = 1;
            d.fStdIntensity[ids[i]] = 0.7f;
        }
    };
    work = photo;
    double wholeMs = benchimages::BestMs(3, [&] {
        SSePa_PainterData d;
        record(d, -1, -1);
        QElapsedTimer t;
        t.start();
        if (MP_UI_CalcSPEffects(&d, MP_SP_STANDARD) != MP_SUCCESS)
            ok = false;
        return double(t.nsecsElapsed()) / 1e6;
    });
    std::printf("%-40s %10.1f\n", "whole-image recalculation", wholeMs);
    std::printf("%-40s %10s %10s %8s\n", "brush, 100 moves", "median ms", "p95 ms", "x whole");
    for (int type : {2, 1}) {
        std::vector<double> moves, steps[5];
        for (int i = 0; i < 100; ++i) {
            const int x = w / 4 + (i * (w / 2)) / 100, y = h / 3 + (i % 10) * (h / 30);
            QElapsedTimer t;
            t.start();
            qint64 last = 0;
            auto lap = [&](int k) {
                const qint64 now = t.nsecsElapsed();
                steps[k].push_back(double(now - last) / 1e6);
                last = now;
            };
            MP_UI_CalcBrushStamp(type, x, y, w, h, photo.data(), 1.0f, 0.5f, 0.5f, 0.2f);
            lap(0);
            MP_UI_AddBrushToMask(x, y, w, h, mask.data());
            lap(1);
            MP_UI_SmoothMaskWithBrush(x, y, w, h, mask.data());
            lap(2);
            SSePa_PainterData d;
            record(d, x, y);
            if (MP_UI_CalcSPEffects(&d, MP_SP_STANDARD) != MP_SUCCESS)
                ok = false;
            lap(3);
            MP_MT_DrawGrey16MaskARGB32(MP_BRUSH_STAMP_SIZE, MP_BRUSH_STAMP_SIZE, 0, 0, MP_BRUSH_STAMP_SIZE,
                                       MP_BRUSH_STAMP_SIZE, MP_BRUSH_STAMP_SIZE, MP_BRUSH_STAMP_SIZE,
                                       MP_UI_GetBrushStamp(), overlay.data(), 1, 0.25f, 255, 80, 80);
            lap(4);
            moves.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        const double med = MaskBenchPercentile(moves, 0.5), p95 = MaskBenchPercentile(moves, 0.95);
        const bool met = med < wholeMs / 4.0;
        ok = ok && met;
        std::printf("%-40s %10.1f %10.1f %8.2f%s\n", type == 2 ? "fill brush, edge 0.5" : "raycast brush, edge 0.5",
                    med, p95, med / wholeMs, met ? "" : "  (goal: median under 1/4 missed)");
        const char* names[5] = {"stamp", "add", "smooth", "effects on the region", "overlay"};
        for (int k = 0; k < 5; ++k)
            std::printf("  %-38s %10.1f\n", names[k], MaskBenchPercentile(steps[k], 0.5));
    }

    // ---- masks for the fill and the median ----
    Image open(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 400 + y / 300) % 7 == 0 && x % 400 < 20)
                open[size_t(y) * w + x] = 65535;  // short wall pieces
    Image maze(size_t(w) * h, 65535);
    {
        // corridors on odd cells, a random spanning walk over the cell grid
        const int cw = (w - 1) / 2, ch = (h - 1) / 2;
        std::vector<char> seen(size_t(cw) * ch, 0);
        std::mt19937 rng(7);
        std::vector<std::pair<int, int>> stack{{0, 0}};
        seen[0] = 1;
        maze[size_t(1) * w + 1] = 0;
        while (!stack.empty()) {
            const auto [cx, cy] = stack.back();
            int opts[4][2], n = 0;
            const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& dd : dirs) {
                const int nx = cx + dd[0], ny = cy + dd[1];
                if (nx >= 0 && nx < cw && ny >= 0 && ny < ch && !seen[size_t(ny) * cw + nx]) {
                    opts[n][0] = nx;
                    opts[n][1] = ny;
                    ++n;
                }
            }
            if (!n) {
                stack.pop_back();
                continue;
            }
            const int k = int(rng() % unsigned(n));
            const int nx = opts[k][0], ny = opts[k][1];
            seen[size_t(ny) * cw + nx] = 1;
            maze[size_t(cy + ny + 1) * w + (cx + nx + 1)] = 0;
            maze[size_t(2 * ny + 1) * w + (2 * nx + 1)] = 0;
            stack.push_back({nx, ny});
        }
    }

    const QString python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    const QString dir = QDir::tempPath() + "/tarvo-bench-painter-masks";
    QDir().mkpath(dir);
    auto peer = [&](const QStringList& args, const Image& in, Image& out) -> double {
        QFile raw(dir + "/mask.u16"), script(dir + "/mask.py");
        if (python.isEmpty() || !raw.open(QIODevice::WriteOnly) || !script.open(QIODevice::WriteOnly))
            return -1.0;
        raw.write(reinterpret_cast<const char*>(in.data()), qint64(in.size() * 2));
        raw.close();
        script.write(kOpenCVMaskScript);
        script.close();
        QString text;
        QStringList all{dir + "/mask.py", args[0], dir + "/mask.u16", QString::number(w), QString::number(h),
                        QString::number(threads)};
        all += args.mid(1);
        if (RunProgram(python, all, threads, &text) < 0.0)
            return -1.0;
        QFile res(dir + "/mask.u16.out");
        if (!res.open(QIODevice::ReadOnly) || res.size() != qint64(in.size() * 2))
            return -1.0;
        out.resize(in.size());
        res.read(reinterpret_cast<char*>(out.data()), res.size());
        return QJsonDocument::fromJson(text.trimmed().section('\n', -1).toUtf8()).object().value("ms").toDouble(-1.0);
    };

    std::printf("\n%-40s %10s %10s %8s\n", "mask tool", "ms", "OpenCV ms", "ratio");
    struct SFill
    {
        const char* label;
        const Image* mask;
        int sx, sy;
    };
    const SFill fills[] = {{"flood fill, open mask", &open, w / 2 + 7, h / 2 + 5}, {"flood fill, maze", &maze, 1, 1}};
    for (const SFill& f : fills) {
        Image result;
        const double ms = benchimages::BestMs(3, [&] {
            result = *f.mask;
            QElapsedTimer t;
            t.start();
            MP_UI_FillMaskAtPos(f.sx, f.sy, w, h, result.data(), 40192);
            return double(t.nsecsElapsed()) / 1e6;
        });
        Image cv;
        const double cvMs = peer({"fill", QString::number(f.sx), QString::number(f.sy), "40000"}, *f.mask, cv);
        if (cvMs < 0.0) {
            std::printf("%-40s %10.1f %10s  (OpenCV not available: not judged)\n", f.label, ms, "-");
            continue;
        }
        const bool same = cv == result, met = ms <= 2.0 * cvMs;
        ok = ok && same && met;
        std::printf("%-40s %10.1f %10.1f %8.2f%s%s\n", f.label, ms, cvMs, ms / cvMs, same ? "" : "  (areas DIFFER)",
                    met ? "" : "  (goal 2x missed)");
    }
    {
        Image noisy(size_t(w) * h);
        for (size_t i = 0; i < noisy.size(); ++i)
            noisy[i] = photo[i * 3 + 1];
        Image result;
        const double ms = benchimages::BestMs(3, [&] {
            result = noisy;
            QElapsedTimer t;
            t.start();
            if (MP_MT_CalcSPGrey16Median(1, w, h, result.data()) != 0)
                ok = false;
            return double(t.nsecsElapsed()) / 1e6;
        });
        Image cv;
        const double cvMs = peer({"median"}, noisy, cv);
        if (cvMs < 0.0) {
            std::printf("%-40s %10.1f %10s  (OpenCV not available: not judged)\n", "median 3 x 3", ms, "-");
        } else {
            const bool same = cv == result, met = ms <= cvMs;
            ok = ok && same && met;
            std::printf("%-40s %10.1f %10.1f %8.2f%s%s\n", "median 3 x 3", ms, cvMs, ms / cvMs,
                        same ? "" : "  (NOT bit-identical)", met ? "" : "  (goal: at least as fast missed)");
        }
    }
    std::printf("\nGoals: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
