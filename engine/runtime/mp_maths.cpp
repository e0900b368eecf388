#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_hue_wheel.h"

#include <atomic>
#include <cstdint>

// ---------------------------------------------------------------------------
// Luminance weights. Written from the GUI thread between runs and read by band
// tasks; relaxed atomics keep that race-free at the cost of a plain load.

namespace {

std::atomic<float> s_lumR{0.2125f};
std::atomic<float> s_lumG{0.7154f};
std::atomic<float> s_lumB{0.0721f};

void StoreLuminance(float r, float g, float b)
{
    s_lumR.store(r, std::memory_order_relaxed);
    s_lumG.store(g, std::memory_order_relaxed);
    s_lumB.store(b, std::memory_order_relaxed);
}

} // namespace

void MP_InitLuminanceWeights()
{
    StoreLuminance(0.3333f, 0.3334f, 0.3333f);
}

void MP_GetLuminancePreset(int preset, float* r, float* g, float* b)
{
    float pr, pg, pb;
    switch (preset) {
    case 1: pr = 0.3333f; pg = 0.3333f; pb = 0.3333f; break;
    case 2: pr = 0.2125f; pg = 0.7154f; pb = 0.0721f; break;
    case 3: pr = 0.299f; pg = 0.587f; pb = 0.114f; break;
    default: return;
    }
    if (r)
        *r = pr;
    if (g)
        *g = pg;
    if (b)
        *b = pb;
}

void MP_UI_SetLuminanceWeights(float r, float g, float b)
{
    const float sum = r + g + b;
    if (sum > 0.0f)
        StoreLuminance(r / sum, g / sum, b / sum);
    else
        StoreLuminance(r, g, b);
}

void MP_GetLuminanceWeights(float* r, float* g, float* b)
{
    if (r)
        *r = s_lumR.load(std::memory_order_relaxed);
    if (g)
        *g = s_lumG.load(std::memory_order_relaxed);
    if (b)
        *b = s_lumB.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Hue wheels: point k of one table corresponds to point k of the other.

namespace {

constexpr int kWheelPoints = 25;
constexpr float kWheelRGB[kWheelPoints] = {0,   17,  27,  34,  40,  45,  50,  55,  60,
                                           70,  80,  93,  120, 154, 180, 206, 222, 240,
                                           254, 266, 279, 300, 326, 342, 360};
constexpr float kWheelRYB[kWheelPoints] = {0,   15,  30,  45,  60,  75,  90,  105, 120,
                                           135, 150, 165, 180, 195, 210, 225, 240, 255,
                                           270, 285, 300, 315, 330, 345, 360};

// The segment of each whole degree n (from[k] <= n < from[k + 1]): the points
// are whole degrees, so the degree's floor finds the segment.
constexpr MP_HueWheel MakeWheel(const float* from, const float* to)
{
    MP_HueWheel w{};
    for (int n = 0, k = 0; n < 360; ++n) {
        while (from[k + 1] <= static_cast<float>(n))
            ++k;
        w.of[n] = {from[k], from[k + 1] - from[k], to[k], to[k + 1] - to[k]};
    }
    return w;
}

} // namespace

const MP_HueWheel MP_HueWheelRGBtoRYB = MakeWheel(kWheelRGB, kWheelRYB);
const MP_HueWheel MP_HueWheelRYBtoRGB = MakeWheel(kWheelRYB, kWheelRGB);

float MP_HueRGBtoRYB(float degrees)
{
    return MP_MapHue(degrees, MP_HueWheelRGBtoRYB);
}

float MP_HueRYBtoRGB(float degrees)
{
    return MP_MapHue(degrees, MP_HueWheelRYBtoRGB);
}

// ---------------------------------------------------------------------------
// Random generators. Each seed advances with a compare-exchange so that draws
// from several threads never lose or repeat a step; a single caller sees the
// plain sequence of the C library's rand().

namespace {

std::atomic<uint32_t> s_seed{2134756169u};
std::atomic<uint32_t> s_seedTable[MP_RANDOM_SEEDS] = {};

inline uint32_t NextSeed(uint32_t seed)
{
    return seed * 214013u + 2531011u;
}

inline int Output(uint32_t seed)
{
    return static_cast<int>((seed >> 16) & 0x7FFFu);
}

int Draw(std::atomic<uint32_t>& seed)
{
    uint32_t cur = seed.load(std::memory_order_relaxed);
    uint32_t next = NextSeed(cur);
    while (!seed.compare_exchange_weak(cur, next, std::memory_order_relaxed))
        next = NextSeed(cur);
    return Output(next);
}

} // namespace

void MP_SetRandomSeed(int seed)
{
    s_seed.store(static_cast<uint32_t>(seed), std::memory_order_relaxed);
}

std::uint32_t MP_RandomSeedAfter(std::uint32_t seed, std::uint64_t draws)
{
    // The step x -> a x + c applied twice is x -> a a x + (a c + c): square
    // it per bit of draws, applying the powers whose bits are set.
    std::uint32_t a = 214013u, c = 2531011u;
    for (; draws != 0; draws >>= 1) {
        if (draws & 1u)
            seed = seed * a + c;
        c = a * c + c;
        a = a * a;
    }
    return seed;
}

int MP_GetRandomSeed()
{
    return static_cast<int>(s_seed.load(std::memory_order_relaxed));
}

int MP_Random()
{
    return Draw(s_seed);
}

void MP_UI_AdvanceRandomSeed()
{
    uint32_t cur = s_seed.load(std::memory_order_relaxed);
    uint32_t next = static_cast<uint32_t>(Output(NextSeed(cur)));
    while (!s_seed.compare_exchange_weak(cur, next, std::memory_order_relaxed))
        next = static_cast<uint32_t>(Output(NextSeed(cur)));
}

void MP_SetRandomSeedAt(int index, int seed)
{
    if (index < 0 || index >= MP_RANDOM_SEEDS)
        return;
    s_seedTable[index].store(static_cast<uint32_t>(seed), std::memory_order_relaxed);
}

int MP_RandomAt(int index)
{
    if (index < 0 || index >= MP_RANDOM_SEEDS)
        return 0;
    return Draw(s_seedTable[index]);
}

int MP_GetRandomSeedAt(int index)
{
    if (index < 0 || index >= MP_RANDOM_SEEDS)
        return 0;
    return static_cast<int>(s_seedTable[index].load(std::memory_order_relaxed));
}
