// The selective painter's interactive steps on a 24 MP photograph (made here,
// a smooth gradient with texture), in one run:
//  - cursor move: the brush stamp at the cursor and its tinted 1414 x 1414
//    picture (p50, p95 over 60 positions);
//  - stroke end: the result recomputed around one 40 px brush against the
//    whole image, with 1, 5 and 11 active Standard layers. Goal: the brush
//    area at most a tenth of the whole image;
//  - undo point: the container's stored copy of the selected mask against a
//    memcpy of the mask (at least 2 runs, the best); the first point, whose
//    store block is fresh, against a memcpy into a fresh block. Goal: each
//    within 1.5x;
//  - flood fill: the painter's fill against OpenCV's floodFill (4-connected,
//    the same seed and range) on a mask of blobs, time and IoU of the filled
//    areas. Goal: within 2x. Peer: apt-get install python3-opencv.
// TARVO_BENCH_REPEAT runs (default 3) per row, the fastest reported. Exits 1
// when a goal is missed, a step fails or the peer is missing.
#include "bench/bench_quiet.h"
#include "bench/bench_footprint.h"
#include "engine/editing/mp_mask_brush.h"
#include "engine/editing/mp_mask_ops.h"
#include "engine/editing/mp_mask_pick.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/runtime/mp_init.h"
#include "foundation/helper_buffers.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kW = 6000, kH = 4000;
constexpr size_t kPixels = size_t(kW) * size_t(kH);

double PainterStepMs(const std::function<void()>& step)
{
    QElapsedTimer t;
    t.start();
    step();
    return double(t.nsecsElapsed()) / 1e6;
}

double PainterStepBestMs(int runs, const std::function<void()>& step)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, PainterStepMs(step));
    return best;
}

// floodFill on the raw grey16 mask: the 4-connected area of the seed through
// values below v set to v; prints the time and writes the result.
const char* const kFloodFillScript = R"(
import sys, time, json, cv2, numpy as np
w, h, x, y, v = (int(a) for a in sys.argv[2:7])
m = np.fromfile(sys.argv[1], dtype=np.uint16).reshape(h, w)
# floodFill works on 8/32-bit float or 8-bit images: the mask as float32.
f = m.astype(np.float32)
seed = float(f[y, x])
t = time.time()
cv2.floodFill(f, None, (x, y), float(v), loDiff=seed, upDiff=float(v - 1) - seed,
              flags=4 | cv2.FLOODFILL_FIXED_RANGE)
ms = (time.time() - t) * 1000
np.clip(f, 0, 65535).astype(np.uint16).tofile(sys.argv[7])
print(json.dumps({"ms": ms}))
)";

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MP_UI_Init(nullptr, 4, 1920, 1080);
    const int runs = BenchRepeats(3);
    bool ok = true;

    std::vector<unsigned short> image(kPixels * 3), result(kPixels * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            unsigned short* p = &image[(size_t(y) * kW + size_t(x)) * 3];
            const unsigned texture = (unsigned(x * 7919 + y * 104729) >> 3) & 0x0FFF;
            p[0] = (unsigned short)(x * 60000 / kW + texture);
            p[1] = (unsigned short)(y * 60000 / kH + texture);
            p[2] = (unsigned short)((x + y) * 30000 / (kW + kH) + texture);
        }
    std::printf("%d x %d (%.1f MP), %d repeats\n\n", kW, kH, double(kPixels) / 1e6, runs);

    // ---- cursor move ----
    const float sizeRel = 40.0f / 1414.0f;
    std::vector<unsigned int> brushPicture(size_t(MP_BRUSH_STAMP_SIZE) * MP_BRUSH_STAMP_SIZE);
    std::vector<double> moves;
    for (int i = 0; i < 60; ++i) {
        const int x = 500 + i * 80, y = 800 + (i * 37) % 2400;
        moves.push_back(PainterStepMs([&] {
            MP_UI_CalcBrushStamp(2, x, y, kW, kH, image.data(), sizeRel, 1.0f, 0.5f, 0.5f);
            MP_MT_DrawGrey16MaskARGB32(MP_BRUSH_STAMP_SIZE, MP_BRUSH_STAMP_SIZE, 0, 0, MP_BRUSH_STAMP_SIZE,
                                       MP_BRUSH_STAMP_SIZE, MP_BRUSH_STAMP_SIZE, MP_BRUSH_STAMP_SIZE,
                                       MP_UI_GetBrushStamp(), brushPicture.data(), 1, 0.25f, 255, 0, 0);
        }));
    }
    std::sort(moves.begin(), moves.end());
    std::printf("cursor move (stamp + picture): p50 %.2f ms   p95 %.2f ms\n\n", moves[moves.size() / 2],
                moves[moves.size() * 95 / 100]);

    // ---- stroke end ----
    std::vector<std::vector<unsigned short>> layers(11, std::vector<unsigned short>(kPixels));
    for (size_t k = 0; k < layers.size(); ++k)
        for (size_t i = 0; i < kPixels; ++i)
            layers[k][i] = (unsigned short)(((i % kW) * 65535u / kW + k * 3000u) & 0xFFFF);
    static const int kLayerIds[11] = {MP_SP_EXPOSE,       MP_SP_EXPOSE_NEG, MP_SP_COLORINTENSITY, MP_SP_SHARPEN,
                                      MP_SP_BLUR,         MP_SP_DETAILS,    MP_SP_CONTRAST,       MP_SP_COLORSHIFT,
                                      MP_SP_CONTRAST_NEG, MP_SP_DETAILS_NEG, MP_SP_COLORINTENSITY_NEG};
    std::printf("%-10s %14s %14s %10s\n", "layers", "brush area ms", "whole ms", "ratio");
    for (int count : {1, 5, 11}) {
        SSePa_PainterData data;
        data.uiWidth = kW;
        data.uiHeight = kH;
        data.uiMaskWidth = kW;
        data.uiMaskHeight = kH;
        data.pReference = image.data();
        data.pSource = image.data();
        data.pResult = result.data();
        for (int k = 0; k < count; ++k) {
            data.pStdMask[kLayerIds[k]] = layers[size_t(k)].data();
            data.iStdActive[kLayerIds[k]] = 1;
            data.fStdIntensity[kLayerIds[k]] = 0.7f;
        }
        int code = 0;
        const double whole = PainterStepBestMs(1, [&] { code |= MP_UI_CalcSPEffects(&data, -1); });
        data.iAreaX = 3000;
        data.iAreaY = 2000;
        data.fAreaScale = sizeRel;
        const double area = PainterStepBestMs(runs, [&] { code |= MP_UI_CalcSPEffects(&data, -1); });
        const double ratio = area / whole;
        std::printf("%-10d %14.1f %14.1f %10.3f%s\n", count, area, whole, ratio, ratio <= 0.1 ? "" : "  goal 0.1 missed");
        ok = ok && code == 0 && ratio <= 0.1;
    }
    layers.clear();
    layers.shrink_to_fit();

    // ---- undo point ----
    {
        CSePa_MaskContainer masks;
        const CSePa_MaskDescription sel(CSePa_MaskDescription::eSTANDARD, 1);
        double undo = 0.0, copy = 0.0, first = 0.0, fresh = 0.0;
        try {
            CQuietStdout quiet;
            masks.tCreateMasks(QSize(kW, kH));
            masks.Prepare();
            masks.SelectMask(sel);
            CSePa_MaskBuffer& m = masks.GetMask(sel);
            std::fill(m.HandleClearPolicy(), m.HandleClearPolicy() + kPixels, 12345);
            // The first point fills a store block nobody has touched yet: the
            // kernel supplies its pages. Its like is a memcpy into a fresh block
            // of the same allocator; the later points reuse the block.
            masks.ClearUndoRedo(2);
            first = PainterStepMs([&] { masks.StoreUndo(true); });
            void* block = Helper::AllocateZeroedBlock(kPixels * 2);
            fresh = PainterStepMs([&] { std::memcpy(block, m.GetRawData(), kPixels * 2); });
            Helper::FreeBlock(block, kPixels * 2);
            // Every stored point fills the lists, so each run starts empty.
            undo = 1e30;
            for (int i = 0; i < std::max(runs, 2); ++i) {
                masks.ClearUndoRedo(2);
                undo = std::min(undo, PainterStepMs([&] { masks.StoreUndo(true); }));
            }
            std::vector<unsigned short> target(kPixels);
            copy = PainterStepBestMs(std::max(runs, 2), [&] { std::memcpy(target.data(), m.GetRawData(), kPixels * 2); });
        } catch (const std::exception& e) {
            std::printf("the mask container cannot be created: %s\n", e.what());
            return 1;
        }
        const double ratio = undo / copy, firstRatio = first / fresh;
        const bool met = ratio <= 1.5 && firstRatio <= 1.5;
        std::printf("\nundo point %.1f ms   memcpy %.1f ms   ratio %.2f; first point %.1f ms   memcpy into a fresh "
                    "block %.1f ms   ratio %.2f%s\n",
                    undo, copy, ratio, first, fresh, firstRatio, met ? "" : "  goal 1.5 missed");
        ok = ok && masks.HasUndoStep() && met;
    }

    // ---- flood fill ----
    std::vector<unsigned short> blobs(kPixels);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Walls of 60000 on a grid with gaps, 0 between them.
            const bool wall = (x % 400 < 6 && (y % 900) > 120) || (y % 300 < 6 && (x % 700) > 90);
            blobs[size_t(y) * kW + size_t(x)] = wall ? 60000 : (unsigned short)((x ^ y) & 0x3FF);
        }
    const int seedX = 1234, seedY = 2345, value = 50000;
    std::vector<unsigned short> ours(kPixels);
    const double fillMs = PainterStepBestMs(runs, [&] {
        ours = blobs;
        MP_UI_FillMaskAtPos(seedX, seedY, kW, kH, ours.data(), value + 192);
    });
    // The copy of the mask is part of every run: take it out.
    std::vector<unsigned short> scratch(kPixels);
    const double copyMs = PainterStepBestMs(runs, [&] { scratch = blobs; });
    const double ourMs = std::max(0.0, fillMs - copyMs);

    const QString work = QDir::tempPath() + "/tarvo_bench_painter";
    QDir().mkpath(work);
    const QString script = work + "/floodfill.py", in = work + "/blobs.raw", out = work + "/filled.raw";
    QFile raw(in);
    if (!benchfootprint::WriteScript(script, kFloodFillScript) || !raw.open(QIODevice::WriteOnly)
        || raw.write(reinterpret_cast<const char*>(blobs.data()), qint64(kPixels * 2)) != qint64(kPixels * 2))
        return 1;
    raw.close();
    const QString python = QFile::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    const QJsonObject peer = python.isEmpty() ? QJsonObject{}
                                              : benchfootprint::RunPython(python, script,
                                                                          {in, QString::number(kW), QString::number(kH),
                                                                           QString::number(seedX), QString::number(seedY),
                                                                           QString::number(value), out},
                                                                          1);
    std::printf("\nflood fill: ours %.1f ms", ourMs);
    if (peer.isEmpty()) {
        std::printf("   OpenCV floodFill not available (apt-get install python3-opencv)\n");
        return 1;
    }
    std::vector<unsigned short> theirs(kPixels);
    QFile filled(out);
    if (!filled.open(QIODevice::ReadOnly)
        || filled.read(reinterpret_cast<char*>(theirs.data()), qint64(kPixels * 2)) != qint64(kPixels * 2))
        return 1;
    size_t both = 0, either = 0;
    for (size_t i = 0; i < kPixels; ++i) {
        const bool a = ours[i] == value && blobs[i] != value, b = theirs[i] == value && blobs[i] != value;
        both += a && b ? 1 : 0;
        either += a || b ? 1 : 0;
    }
    const double iou = either > 0 ? double(both) / double(either) : 1.0;
    const double ratio = ourMs / std::max(peer.value("ms").toDouble(), 1e-3);
    std::printf("   floodFill %.1f ms   ratio %.2f   IoU %.4f%s\n", peer.value("ms").toDouble(), ratio, iou,
                ratio <= 2.0 ? "" : "  goal 2 missed");
    ok = ok && ratio <= 2.0;
    return ok ? 0 : 1;
}
