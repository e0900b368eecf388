// De-ghosting quality and speed of the stack-wide detail maps: five frames of
// one clean plate (with a little sensor noise each), a moving object in frame
// 2 only. Each member's maps weight the frames of a plain weighted mean.
//
// Scores, over the object's mask and elsewhere:
//  - residue: mean |fused - plate| inside the mask relative to the object's
//    own contrast there (0: removed, about 0.2: the plain mean of five frames);
//  - wrongly rejected: the share of (pixel, frame) pairs outside the mask and
//    the window's reach that a two-valued map sets to 0 although every frame
//    shows the plate there.
// The consensus-run members are judged. SimpleMedian is reported only: it
// picks one frame per pixel, which the sensor noise scatters, and its
// majority passes then clear most of those scattered picks.
// Parameters as the series passes them: p0 = 0.25 (U = 2), p1 = 0 (V = 2),
// p3 = 0 (S = 0). Goals: residue <= 0.02, wrongly rejected <= 0.01. The
// program exits 1 when a goal misses.
#include "engine/fusion/mp_deghost.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/fusion/mp_detail_maps.h"
#include "engine/fusion/mp_stack_merge.h"
#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kW = 1280, kH = 800, kFrames = 5, kMoving = 2;
constexpr int kObjX = 520, kObjY = 300, kObjR = 110;
constexpr float kP0 = 0.25f, kP1 = 0.0f, kP3 = 0.0f;
constexpr double kResidueGoal = 0.02, kRejectGoal = 0.01;

struct Scene
{
    std::vector<unsigned short> plate;
    std::vector<std::vector<unsigned short>> frames;
    std::vector<std::vector<unsigned short>> maps;
    std::vector<unsigned char> mask;   // 1 object, 2 within the window's reach of it
    std::unique_ptr<SExposureStack> stack = std::make_unique<SExposureStack>();

    Scene()
    {
        const size_t px = size_t(kW) * kH;
        plate.resize(px * 3);
        mask.assign(px, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float fx = float(x) / kW, fy = float(y) / kH;
                // broad shading plus fine texture, as in a photograph
                const float tex = 0.06f * std::sin(float(x) * 0.8f) * std::cos(float(y) * 0.55f);
                const float v[3] = {0.25f + tex + 0.2f * std::sin(fx * 11.0f + fy * 3.0f),
                                    0.35f + tex + 0.25f * fy + 0.08f * std::sin(fx * 40.0f) * std::cos(fy * 33.0f),
                                    0.2f + tex + 0.3f * fx * fx};
                for (int c = 0; c < 3; ++c)
                    plate[(size_t(y) * kW + x) * 3 + c] = static_cast<unsigned short>(v[c] * 65535.0f);
                const int dx = x - kObjX, dy = y - kObjY;
                const int d2 = dx * dx + dy * dy;
                const int reach = kObjR + 2 * int(kP0 * 9.0f) + 2;
                mask[size_t(y) * kW + x] = d2 <= kObjR * kObjR ? 1 : (d2 <= reach * reach ? 2 : 0);
            }
        uint32_t seed = 4711;
        auto noise = [&seed] {
            // about +-300 of 65535, triangular
            seed = seed * 1664525u + 1013904223u;
            const int a = int(seed >> 22);
            seed = seed * 1664525u + 1013904223u;
            return (a + int(seed >> 22)) * 300 / 1023 - 300;
        };
        frames.assign(kFrames, plate);
        for (int f = 0; f < kFrames; ++f)
            for (size_t i = 0; i < px; ++i)
                for (int c = 0; c < 3; ++c) {
                    int v = plate[i * 3 + c];
                    if (f == kMoving && mask[i] == 1) {
                        const int x = int(i % kW), y = int(i / kW);
                        const int tex = ((x / 6 + y / 6) & 1) ? 4000 : -4000;
                        v = (c == 0 ? 52000 : (c == 1 ? 21000 : 9000)) + tex;
                    }
                    v += noise();
                    frames[size_t(f)][i * 3 + c] = static_cast<unsigned short>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
                }
        maps.assign(kFrames, std::vector<unsigned short>(px, 0));
        MP_InitExposureStack(stack.get());
        stack->iWidth = kW;
        stack->iHeight = kH;
        for (int f = 0; f < kFrames; ++f) {
            stack->apImages[f] = frames[size_t(f)].data();
            stack->apWeightMaps[f] = maps[size_t(f)].data();
        }
    }
};

Scene& TheScene()
{
    static Scene s;
    return s;
}

struct Member
{
    const char* name;
    bool judged;
};

const Member kMembers[] = {
    {"MP_calcPixelDetailMedian", true},
    {"MP_calcPixelDetailHSLMedian", true},
    {"MP_calcPixelDetailRGBMedian", true},
    {"MP_calcPixelDetailMultiMedian", true},
    {"MP_calcPixelDetailSimpleMedian", false},
};

int Run(const Member& m)
{
    Scene& s = TheScene();
    return MP_CalcDetailMapByName(m.name, s.stack.get(), kFrames, kP0, kP1, kP3, -1, 0.0f, 0.0f);
}

// Returns true when the member meets its goals.
bool Score(const Member& m)
{
    Scene& s = TheScene();
    if (Run(m) != 0) {
        std::printf("%-40s failed\n", m.name);
        return false;
    }
    double residue = 0.0, contrast = 0.0;
    long long rejected = 0, pairs = 0;
    const size_t px = size_t(kW) * kH;
    for (size_t i = 0; i < px; ++i) {
        double wsum = 0.0, acc[3] = {0, 0, 0};
        for (int f = 0; f < kFrames; ++f) {
            const double w = s.maps[size_t(f)][i];
            wsum += w;
            for (int c = 0; c < 3; ++c)
                acc[c] += w * s.frames[size_t(f)][i * 3 + c];
        }
        if (s.mask[i] == 1) {
            for (int c = 0; c < 3; ++c) {
                double fused = 0.0;
                if (wsum > 0.0) {
                    fused = acc[c] / wsum;
                } else {
                    for (int f = 0; f < kFrames; ++f)
                        fused += s.frames[size_t(f)][i * 3 + c];
                    fused /= kFrames;
                }
                residue += std::fabs(fused - s.plate[i * 3 + c]);
                contrast += std::fabs(double(s.frames[kMoving][i * 3 + c]) - s.plate[i * 3 + c]);
            }
        } else if (s.mask[i] == 0) {
            for (int f = 0; f < kFrames; ++f)
                rejected += s.maps[size_t(f)][i] == 0;
            pairs += kFrames;
        }
    }
    const double r = contrast > 0.0 ? residue / contrast : 1.0;
    const double q = pairs > 0 ? double(rejected) / double(pairs) : 1.0;
    const bool ok = r <= kResidueGoal && q <= kRejectGoal;
    std::printf("%-40s residue %.4f  wrongly rejected %.4f  %s\n", m.name, r, q,
                !m.judged ? "(reported only)" : (ok ? "goals met" : "goal MISSED"));
    return ok || !m.judged;
}

// Block de-ghosting against frame 0 as master at the engine's defaults (local
// bitmaps, method 0, strength 0.5), then the merge's weighting with equal
// computed weights. Its circles are meant to reach beyond the ghost, so only
// the residue is judged; the stamped share outside the object is reported.
bool ScoreBlocks()
{
    Scene& s = TheScene();
    const size_t px = size_t(kW) * kH;
    std::vector<unsigned char> reference(px);
    if (MP_GetDeGhostLocalMTB())
        MP_CreateReferenceMTBLocal(s.frames[0].data(), reference.data(), kW, kH, nullptr, nullptr);
    else
        MP_CreateReferenceMTB(s.frames[0].data(), reference.data(), kW, kH, nullptr, nullptr);
    std::vector<std::vector<short>> manual(kFrames, std::vector<short>(px, 0));
    int found = 0;
    for (int f = 1; f < kFrames; ++f) {
        const int rc = MP_CalcDeGhostWeights(kW, kH, kW, kH, s.frames[size_t(f)].data(), reference.data(),
                                             manual[size_t(f)].data(), nullptr, 0.5f, 0.5f, 0.0f, 0);
        found += rc == 1;
    }
    // The merge's per-frame weight: computed weight (equal here) plus twice the
    // manual weight through the painted-weight table, at least 32; a plain
    // weighted mean, without the merge's output curve.
    const short* curve = MP_GetContrastCurveTable();
    std::vector<unsigned short> result(px * 3, 0);
    for (size_t i = 0; i < px; ++i) {
        double wsum = 0.0, acc[3] = {0, 0, 0};
        for (int f = 0; f < kFrames; ++f) {
            int w = 13107 + 2 * int(curve[int(manual[size_t(f)][i]) + 32768]);
            w = w < 32 ? 32 : w;
            wsum += w;
            for (int c = 0; c < 3; ++c)
                acc[c] += double(w) * s.frames[size_t(f)][i * 3 + c];
        }
        for (int c = 0; c < 3; ++c)
            result[i * 3 + c] = static_cast<unsigned short>(acc[c] / wsum + 0.5);
    }
    double residue = 0.0, contrast = 0.0;
    long long stamped = 0, outside = 0;
    for (size_t i = 0; i < px; ++i) {
        if (s.mask[i] == 1)
            for (int c = 0; c < 3; ++c) {
                residue += std::fabs(double(result[i * 3 + c]) - s.plate[i * 3 + c]);
                contrast += std::fabs(double(s.frames[kMoving][i * 3 + c]) - s.plate[i * 3 + c]);
            }
        else if (s.mask[i] == 0) {
            for (int f = 0; f < kFrames; ++f)
                stamped += manual[size_t(f)][i] < 0;
            outside += kFrames;
        }
    }
    const double r = contrast > 0.0 ? residue / contrast : 1.0;
    const bool ok = r <= kResidueGoal;
    std::printf("%-40s residue %.4f  stamped outside %.4f  (%d of %d frames with ghosts)  %s\n",
                "MP_CalcDeGhostWeights + merge", r, outside ? double(stamped) / double(outside) : 0.0,
                found, kFrames - 1, ok ? "goal met" : "goal MISSED");
    return ok;
}

void BM_DeGhostMember(benchmark::State& state, const Member* m)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Run(*m));
    state.counters["MP/s"] = benchmark::Counter(double(kW) * kH * kFrames / 1e6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

// One block de-ghosting run of the moving frame against the master (bitmap,
// blocks and stamps), on a fresh map each time.
void BM_DeGhostBlocks(benchmark::State& state)
{
    Scene& s = TheScene();
    const size_t px = size_t(kW) * kH;
    std::vector<unsigned char> reference(px);
    MP_CreateReferenceMTBLocal(s.frames[0].data(), reference.data(), kW, kH, nullptr, nullptr);
    std::vector<short> map(px);
    for (auto _ : state) {
        std::fill(map.begin(), map.end(), short(0));
        benchmark::DoNotOptimize(MP_CalcDeGhostWeights(kW, kH, kW, kH, s.frames[kMoving].data(),
                                                       reference.data(), map.data(), nullptr, 0.5f,
                                                       0.5f, 0.0f, 0));
    }
    state.counters["MP/s"] = benchmark::Counter(double(px) / 1e6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    std::printf("De-ghosting, %d frames of %d x %d, object in frame %d (radius %d), %d threads\n"
                "goals: residue <= %.2f, wrongly rejected <= %.2f\n",
                kFrames, kW, kH, kMoving, kObjR, MP_GetThreadCount(), kResidueGoal, kRejectGoal);
    bool ok = true;
    for (const Member& m : kMembers)
        ok = Score(m) && ok;
    ok = ScoreBlocks() && ok;
    std::fflush(stdout);
    for (const Member& m : kMembers)
        benchmark::RegisterBenchmark((std::string("BM_DeGhostMember/") + (m.name + 18)).c_str(),
                                     BM_DeGhostMember, &m)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark("BM_DeGhostBlocks", BM_DeGhostBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
