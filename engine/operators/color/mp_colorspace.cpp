// Colour space conversion: two 3 x 3 matrices (rows 3 and 4) in fixed point,
// 10 fractional bits per coefficient, sums in 64 bits.

#include "engine/operators/color/mp_color.h"
#include "engine/operators/frame/mp_frame.h"

#include <cstdint>

namespace {

// trunc(v * 1024), limited to what 32 bits hold (NaN 0).
inline int64_t Coefficient(float v)
{
    const float s = v * 1024.0f;
    const float limit = 2.0e9f;
    return static_cast<int64_t>(s > -limit ? (s < limit ? s : limit) : (s <= -limit ? -limit : 0.0f));
}

void NoProgress(float, void*) {}

}  // namespace

void MP_ColorSpaceConversionBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    int64_t a[9], b[9];
    // Both matrices are row-major: output k takes entries 3k to 3k + 2. They are converted once
    // per band, before the pixel loop.
    for (int i = 0; i < 9; ++i) {
        a[i] = Coefficient(t.params->p[3][i]);
        b[i] = Coefficient(t.params->p[4][i]);
    }
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        // All three channels are read before any is written, so a pixel's own result cannot feed
        // back when dest is source.
        const int64_t r = job.source[i], g = job.source[i + 1], bl = job.source[i + 2];
        int64_t m[3];
        // The products carry 10 fractional bits and the shift drops 8, so m keeps 2 for the second
        // matrix. With identity matrices 1000 becomes 1000 * 1024 >> 8 = 4000, then 4000 * 1024 >>
        // 12 = 1000.
        for (int k = 0; k < 3; ++k)
            m[k] = (a[3 * k] * r + a[3 * k + 1] * g + a[3 * k + 2] * bl) >> 8;
        for (int k = 0; k < 3; ++k) {
            const int64_t o = (b[3 * k] * m[0] + b[3 * k + 1] * m[1] + b[3 * k + 2] * m[2]) >> 12;
            // Clamping must come before the narrowing cast, which would turn 65536 into 0.
            job.dest[i + k] = static_cast<unsigned short>(o < 0 ? 0 : (o > 65535 ? 65535 : o));
        }
    }
}

int MP_calcPixelColorSpaceConversion(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                     MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Taken before g_OperatorJob is filled, since other operators use that same record.
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, -1, -1);
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunOperatorPasses(MP_ColorSpaceConversionBand, &t, height, NoProgress, nullptr);
    return MP_FrameAbortCode();
}
