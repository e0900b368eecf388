// The texture overlays of the structure operators on the benchmark photograph
// (24 MP RGB48) with drawn textures in their slots: Cloth, Stone, Wave and the
// structure vignette at their catalogue defaults and the micro-structure step
// for one category, at 1 and 8 threads, beside the single-threaded memcpy and
// OpenCV's remap (bilinear, 16-bit, three channels, with a displacement map of
// the same image, timed inside the python process) in the same run.
// Goals: the overlays at least as fast as remap on 8 threads, the structure
// vignette within 3x the memcpy on 8 threads; micro-structure's time is
// reported. Exits 1 when the data is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>)
// Peer: apt-get install python3-opencv.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

Image g_src;
int g_w = 0, g_h = 0;

// A checker texture of w x h 8-bit RGB texels with soft cells.
void PutBenchTexture(int slot, int w, int h)
{
    unsigned char* t = static_cast<unsigned char*>(std::malloc(size_t(w) * size_t(h) * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = t + (size_t(y) * size_t(w) + size_t(x)) * 3;
            px[0] = static_cast<unsigned char>((x * 7) & 255);
            px[1] = static_cast<unsigned char>((((x / 16) + (y / 16)) & 1) ? 200 : 60);
            px[2] = static_cast<unsigned char>((y * 5) & 255);
        }
    MP_UI_SetImageSlot(slot, w, h, t, 3);
}

struct SCase
{
    const char* name;
    const char* label;
    std::vector<float> sliders;
    int positionRow;  // -1: none; x 0.75, y 0.25 for a light, 0.5 otherwise
    float px, py;
    int comboRow;
    bool overlay;     // goal against remap
};
const SCase kCases[] = {
    {"MP_calcPixelStructureCloth", "Cloth", {0.0f, 0.10f, 0.50f, 0.25f}, -1, 0, 0, 4, true},
    {"MP_calcPixelStructureStone", "Stone", {0.0f, 0.25f, 0.50f, 0.25f, 0.0f}, 5, 0.5f, 0.5f, 6, true},
    {"MP_calcPixelStructureWave", "Wave", {0.0f, 0.50f, 0.50f}, 3, 0.75f, 0.25f, 4, true},
    {"MP_calcPixelStructureVignette", "StructVignette", {0.0f, 0.75f, 0.0f}, 3, 0.5f, 0.5f, 4, false},
    {"MP_calcPixelAddMicroStructure", "MicroStructure", {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, -1,
     0, 0, 9, false},
};
constexpr int kCaseCount = int(sizeof kCases / sizeof kCases[0]);

double RunMs(int c, Image& dst)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    const SCase& s = kCases[c];
    for (size_t k = 0; k < s.sliders.size(); ++k)
        p->p[k][0] = s.sliders[k];
    if (s.positionRow >= 0) {
        p->p[s.positionRow][0] = s.px;
        p->p[s.positionRow][1] = s.py;
    }
    p->p[s.comboRow][0] = 0.0f;
    p->p[s.comboRow][1] = 100.0f;
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(s.name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1, 0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", s.name, rc);
    return ms;
}

// remap of the photograph by a displacement map made from the image itself.
const char* const kRemapScript = R"(
import sys, time, json, cv2, numpy as np
src, threads = sys.argv[1], int(sys.argv[2])
cv2.setNumThreads(threads)
img = cv2.imread(src, cv2.IMREAD_UNCHANGED)
h, w = img.shape[:2]
g = img[:, :, 1].astype(np.float32) / 65535.0
xs, ys = np.meshgrid(np.arange(w, dtype=np.float32), np.arange(h, dtype=np.float32))
d = (2.0 * g - 1.0) * 5.0
mx, my = xs - d, ys + d
best = 1e30
for _ in range(3):
    t = time.perf_counter()
    out = cv2.remap(img, mx, my, cv2.INTER_LINEAR, borderMode=cv2.BORDER_REPLICATE)
    best = min(best, (time.perf_counter() - t) * 1000.0)
print(json.dumps({"ms": best}))
)";

double RemapMs(const QString& input, int threads)
{
    const QString python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    QTemporaryDir dir;
    if (python.isEmpty() || !dir.isValid())
        return -1.0;
    const QString script = dir.filePath("remap.py");
    {
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return -1.0;
        f.write(kRemapScript);
    }
    QString out;
    if (RunProgram(python, {script, input, QString::number(threads)}, threads, &out) < 0.0)
        return -1.0;
    const QJsonObject o = QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object();
    return o.value("ms").toDouble(-1.0);
}

void BM_Case(benchmark::State& state)
{
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(int(state.range(0)), dst) / 1000.0);
    benchimages::CountNsPerSample(state, g_src.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    PutBenchTexture(4, 512, 512);
    PutBenchTexture(200, 512, 512);
    PutBenchTexture(400, 1024, 1024);
    PutBenchTexture(240, 320, 320);
    for (int s = 1000; s < 1007; ++s)
        PutBenchTexture(s, 512, 512);
    const int threads = MP_GetThreadCount();
    Image dst(g_src.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    const double remapMs = RemapMs(input, 8);
    if (remapMs > 0.0)
        std::printf("OpenCV remap (bilinear, 16-bit, 3 channels, 8 threads): %.1f ms (%.2f x memcpy)\n\n", remapMs,
                    remapMs / copyMs);
    else
        std::printf("OpenCV remap not run (apt-get install python3-opencv): no peer for the overlays\n\n");
    std::printf("%-16s %8s %10s %10s %10s\n", "driver", "threads", "ms", "x memcpy", "x remap");
    bool goal = remapMs > 0.0;
    for (int c = 0; c < kCaseCount; ++c) {
        if (!benchimages::BenchCaseSelected(kCases[c].label))
            continue;
        for (int t : {1, 8}) {
            MP_InitThreadCount(t);
            const double ms = benchimages::BestMs(t == 1 ? 2 : 3, [&] { return RunMs(c, dst); });
            std::printf("%-16s %8d %10.1f %10.2f %10.2f\n", kCases[c].label, t, ms, ms / copyMs,
                        remapMs > 0.0 ? ms / remapMs : 0.0);
            if (t == 8 && kCases[c].overlay)
                goal = goal && ms <= remapMs;
            if (t == 8 && c == 3)
                goal = goal && ms <= 3.0 * copyMs;
        }
    }
    MP_InitThreadCount(threads);
    std::printf("\nGoals (overlays at most remap's time, structure vignette within 3x the memcpy, 8 threads): %s\n\n",
                goal ? "met" : "MISSED");
    for (int c = 0; c < kCaseCount; ++c)
        benchmark::RegisterBenchmark("BM_Case", BM_Case)->Arg(c)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MP_FreeAllImageSlots();
    return goal ? 0 : 1;
}
