/*
 * Turns the video position into reproducible random seeds and prepares the curve tables, luminance
 * weights and texture slots the grain operators work from. A driver seeds the global generator
 * first, and the indexed generators then take their seeds from its draws. The curve pass fills
 * shared tables, so a later call with another row replaces them.
 */
#include "engine/operators/structure/mp_grain.h"

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_settings.h"

#include <atomic>

int MP_GrainFrameNumber()
{
    // 25 frames per second at position 2.0 gives 50.5, hence frame 50. The upper limit is the
    // largest float below 2^31, so the cast stays in range, and a NaN fails the first test and
    // gives 0.
    const float n = MP_GetVideoFrameRate() * MP_GetVideoPosition() + 0.5f;
    // Positions come from a frame number of at most int range.
    return n >= 1.0f ? (n < 2147483520.0f ? static_cast<int>(n) : 2147483520) : 0;
}

uint32_t MP_GrainSeedGlobal(int discard)
{
    // The draws run on a local copy: a long video would otherwise pay an
    // atomic update per draw. The global generator is left at the result.
    uint32_t s = static_cast<uint32_t>(kGrainSeed);
    for (int i = 0; i < discard; ++i)
        s = MP_GrainStep(s);
    const int frames = MP_GrainFrameNumber();
    for (int i = 0; i < frames; ++i) {
        s = MP_GrainStep(s);
        const uint32_t a = static_cast<uint32_t>(MP_GrainDraw(s));
        s = MP_GrainStep(s);
        const uint32_t b = static_cast<uint32_t>(MP_GrainDraw(s));
        // Both draws have 15 bits, so the sum cannot overflow and the new state is never negative
        // as an int.
        s = (a << 16) + b;
    }
    MP_SetRandomSeed(static_cast<int>(s));
    return s;
}

void MP_GrainSeedGenerators(int count, int reshuffles)
{
    for (int t = 0; t < count; ++t) {
        // Two statements fix the order of the draws; within one expression the order of the two
        // calls would be unspecified.
        const uint32_t a = static_cast<uint32_t>(MP_Random());
        const uint32_t b = static_cast<uint32_t>(MP_Random());
        uint32_t s = (a << 16) + b;
        for (int i = 0; i < reshuffles; ++i) {
            s = MP_GrainStep(s);
            const uint32_t x = static_cast<uint32_t>(MP_GrainDraw(s));
            s = MP_GrainStep(s);
            const uint32_t y = static_cast<uint32_t>(MP_GrainDraw(s));
            s = (x << 16) + y;
        }
        MP_SetRandomSeedAt(t, static_cast<int>(s));
    }
}

int MP_GrainReshuffles(float v)
{
    const float c = v > 0.0f ? (v < 100.0f ? v : 100.0f) : 0.0f;
    return static_cast<int>(c * 1000.0f);
}

namespace {

void GrainCurveTableTask(TaskFuncParams t)
{
    const float* c = t.params->p[static_cast<const SOperatorJob*>(t.job)->maskrow];
    MP_cubicSplineFillTable(t.y0, t.y1, MP_GrainCurve, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7],
                            c[9], c[11]);
    // A curve value of 1 becomes 16384, the weight at which the 14-bit mix returns the grained
    // value exactly.
    for (int i = t.y0; i < t.y1; ++i)
        MP_GrainCurveInt[i] = static_cast<int>(MP_GrainCurve[i] * 16384.0f);
}

}  // namespace

void MP_GrainCurveTables(MP_Params* params, int row)
{
    // The task finds its row through the job block, so it has to be set before the pass starts.
    g_OperatorJob.maskrow = row;
    MP_StructureRunTablePass(GrainCurveTableTask, params, &g_OperatorJob, MP_GetThreadCount());
}

bool MP_GrainCurveIsOne(const MP_Params* params, int row)
{
    // The negated comparison also rejects NaN.
    for (int i = 0; i < 6; ++i)
        if (!(params->p[row][2 * i + 1] >= 1.0f))
            return false;
    return true;
}

SGrainLuma MP_GrainLuma(const MP_Params* params)
{
    auto weight = [](float v) {
        const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        return static_cast<int>(c * 16383.0f);
    };
    return {weight(params->lumr), weight(params->lumg), weight(params->lumb)};
}

CGrainSlotHold::CGrainSlotHold(int slot) : m_slot(slot), m_held(false)
{
    m_held = MP_HoldImageSlot(slot, &m_view);
}

CGrainSlotHold::~CGrainSlotHold()
{
    // A hold that failed must not be released.
    if (m_held)
        MP_ReleaseImageSlot(m_slot);
}

bool CGrainSlotHold::Usable() const
{
    return m_held && m_view.data && m_view.bytesPerPixel == 6 && m_view.width >= 1 && m_view.height >= 1;
}

namespace {
std::atomic<int> s_analogPlanar{1};
}

void MP_SetAnalogGrainPlanar(int planar)
{
    s_analogPlanar.store(planar != 0 ? 1 : 0);
}

int MP_GetAnalogGrainPlanar()
{
    return s_analogPlanar.load();
}
