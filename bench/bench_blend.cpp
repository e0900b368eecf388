// Per-pixel cost of the blend methods and of 32 local-adjustment shapes over a
// 4-megapixel RGB48 image, single-threaded so the counter reads as ns/pixel.
// Baselines in the same run: a memcpy of the image and method 0 (the 16-bit
// to float round trip alone).
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_shapes.h"

#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kW = 2048, kH = 2048;  // 4.2 MP
constexpr double kPixels = double(kW) * kH;

struct Images
{
    // Declaration order matters: base comes first because effect and out take their length from it
    // during construction. Each holds 2048 * 2048 * 3 = 12,582,912 interleaved samples, about 25
    // MB.
    std::vector<unsigned short> base, effect, out;
    // Smooth, photo-like content (branches in the methods behave as on real
    // images; white noise would mostly measure branch mispredictions).
    Images() : base(size_t(kW) * kH * 3), effect(base.size()), out(base.size())
    {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float fx = float(x) / kW, fy = float(y) / kH;
                const float b[3] = {fx, 0.5f + 0.5f * std::sin(fx * 9.0f + fy * 5.0f), fy * fy};
                unsigned short* pb = &base[(size_t(y) * kW + x) * 3];
                unsigned short* pe = &effect[(size_t(y) * kW + x) * 3];
                for (int c = 0; c < 3; ++c) {
                    pb[c] = static_cast<unsigned short>(b[c] * 65535.0f);
                    // The curve and gain can pass 1, so the cap keeps the cast below within 16
                    // bits: 0.9 gives about 0.929 * 1.1 = 1.02, stored as 65535.
                    const float e = std::min(1.0f, std::pow(b[c], 0.7f) * 1.1f);
                    pe[c] = static_cast<unsigned short>(e * 65535.0f);
                }
            }
    }
};

// Built on the first call, then shared. The benchmarks only read base and effect but several
// overwrite out, so nothing may rely on its contents. main calls this before the run to keep the
// fill out of the timings.
Images& Img()
{
    static Images img;
    return img;
}

// The rate is pixels over elapsed time and the invert flag turns it into time per pixel: 4,194,304
// pixels in 42 ms give about 10 ns. It fits only loops that cover the whole image once per
// iteration.
void SetPerPixel(benchmark::State& state)
{
    // seconds per pixel, printed with an SI prefix (n = nanoseconds)
    state.counters["per_px"] = benchmark::Counter(kPixels * double(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MemcpyImage(benchmark::State& state)
{
    Images& img = Img();
    for (auto _ : state) {
        std::memcpy(img.out.data(), img.base.data(), img.base.size() * 2);
        benchmark::ClobberMemory();
    }
    SetPerPixel(state);
}

void BM_BlendMethod(benchmark::State& state)
{
    Images& img = Img();
    const int method = static_cast<int>(state.range(0));
    const size_t n = size_t(kW) * kH;
    for (auto _ : state) {
        const unsigned short* b = img.base.data();
        const unsigned short* e = img.effect.data();
        unsigned short* o = img.out.data();
        for (size_t i = 0; i < n; ++i, b += 3, e += 3, o += 3) {
            const float fb[3] = {b[0] * MP_INV65535, b[1] * MP_INV65535, b[2] * MP_INV65535};
            const float fe[3] = {e[0] * MP_INV65535, e[1] * MP_INV65535, e[2] * MP_INV65535};
            float r[3];
            // The last argument stays at 0.8 so that rows differ only by method. The results are
            // scaled back without a clamp, so r has to lie within 0..1 to fit 16 bits.
            MP_calcLayerMethodOpacity(r, fb, fe, method, 0.8f);
            o[0] = static_cast<unsigned short>(r[0] * 65535.0f);
            o[1] = static_cast<unsigned short>(r[1] * 65535.0f);
            o[2] = static_cast<unsigned short>(r[2] * 65535.0f);
        }
        benchmark::ClobberMemory();
    }
    SetPerPixel(state);
    state.SetLabel(MP_GetLayerMethodLabel(method));
}

std::unique_ptr<MP_Params> ShapeParams()
{
    auto p = std::make_unique<MP_Params>();
    *p = MP_Params{};
    // The fixed seed gives the same shapes in every run. All values come from one sequence, so
    // adding or reordering a draw below changes every value after it.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i) {
        // A shape takes eight consecutive floats, so shape 2 starts at float 16. Shapes 3, 7, 11
        // and so on get 2 in the first slot, the others 1.
        float* s = &p->p[0][i * 8];
        s[0] = i % 4 == 3 ? 2.0f : 1.0f;
        s[1] = 0.05f + 0.2f * u(rng);
        s[2] = 0.05f + 0.2f * u(rng);
        s[3] = u(rng);
        s[4] = u(rng);
        s[5] = 0.5f + 0.5f * u(rng);
        s[6] = u(rng);
        s[7] = u(rng);
    }
    return p;
}

void BM_Shapes32Prepare(benchmark::State& state)
{
    auto tmpl = ShapeParams();
    // Working copy, reset from the template in each iteration so that preparation never starts
    // from already prepared data; the reset counts towards the time.
    auto p = std::make_unique<MP_Params>();
    int flip = 0;
    for (auto _ : state) {
        *p = *tmpl;
        p->p[0][5] = flip++ & 1 ? 0.7f : 0.8f;  // one falloff table rebuilt per run
        MP_calcGeometryPrepare(kW, kH, 0, p.get());
        benchmark::ClobberMemory();
    }
}

void BM_Shapes32Opacity(benchmark::State& state)
{
    auto p = ShapeParams();
    // Done once ahead of the loop, so the figure covers only the per-pixel evaluation.
    MP_calcGeometryPrepare(kW, kH, 0, p.get());
    Images& img = Img();
    for (auto _ : state) {
        // One value is stored per pixel, so this fills only the first third of out.
        unsigned short* o = img.out.data();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                *o++ = static_cast<unsigned short>(MP_calcGeometryMethodOpacity(x, y, kW, kH, 0, p.get()) * 65535.0f);
        benchmark::ClobberMemory();
    }
    SetPerPixel(state);
}

}  // namespace

BENCHMARK(BM_MemcpyImage)->Unit(benchmark::kMillisecond);
// DenseRange includes its upper end, hence the - 1.
BENCHMARK(BM_BlendMethod)->DenseRange(0, MP_LAYER_METHOD_COUNT - 1)->MinTime(0.2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shapes32Prepare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Shapes32Opacity)->MinTime(0.3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    Img();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
