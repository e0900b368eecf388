// Hue, saturation and value shifts in the HSV split of each pixel: global
// (RGB or red-yellow-blue hue wheel, weighted by the mask curve) and near a
// reference colour.

#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/color/mp_color_point.h"
#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_hue_wheel.h"

#include <cstring>
#include <type_traits>

namespace {

// Whether the run's mask curve is 1 everywhere (set under the operator lock):
// its weight is then 1 without the lookup.
bool g_MaskOne = false;

// Shifts and weights one band reads.
struct SShift
{
    float lr, lg, lb;  // luminance weights of the mask
    float h, s, v;     // hue (turns), saturation, value
    bool maskOne;
};

// Copies the job's shifts, the luminance weights and the mask flag into one local value, so the
// pixel code takes its inputs from there and not from the job or the global.
inline SShift Shifts(const MP_OperatorJob& job, const MP_Params* p)
{
    return {p->lumr, p->lumg, p->lumb, job.hsvshift[0], job.hsvshift[1], job.hsvshift[2], g_MaskOne};
}

// Segments n of wheel w: one pixel's, four pixels' (one by one) and eight
// pixels' (eight loads, then a transpose).
inline void Segments(const MP_HueWheel& w, int n, float& from, float& span, float& to, float& rise)
{
    const MP_HueSegment& s = w.of[n];
    from = s.from;
    span = s.span;
    to = s.to;
    rise = s.rise;
}

inline void Segments(const MP_HueWheel& w, oprows::Vec4i n, oprows::Vec4& from, oprows::Vec4& span,
                     oprows::Vec4& to, oprows::Vec4& rise)
{
    for (int l = 0; l < 4; ++l)
        Segments(w, n[l], from[l], span[l], to[l], rise[l]);
}

inline void Segments(const MP_HueWheel& w, oprows::Vec8i n, oprows::Vec8& from, oprows::Vec8& span,
                     oprows::Vec8& to, oprows::Vec8& rise)
{
    using oprows::Vec4;
    using oprows::Vec8;
    // The copy takes the first four floats of a segment as they lie in memory, so MP_HueSegment
    // must begin with from, span, to, rise in that order; reordering its fields would mix them up
    // here without a compile error.
    Vec4 q[8];
    for (int l = 0; l < 8; ++l)
        std::memcpy(&q[l], &w.of[n[l]], sizeof(Vec4));
    // Rows l and l + 4 side by side, then a 4 x 4 transpose in each half.
    Vec8 p[4];
    for (int l = 0; l < 4; ++l)
        p[l] = __builtin_shufflevector(q[l], q[l + 4], 0, 1, 2, 3, 4, 5, 6, 7);
    // t0 and t2 now hold from and span in pairs, t1 and t3 to and rise: the low half of t0 is
    // from0, from1, span0, span1 and its high half the same for pixels 4 and 5. The last four
    // shuffles join the pairs into pixel order 0 to 7.
    const Vec8 t0 = __builtin_shufflevector(p[0], p[1], 0, 8, 1, 9, 4, 12, 5, 13);
    const Vec8 t1 = __builtin_shufflevector(p[0], p[1], 2, 10, 3, 11, 6, 14, 7, 15);
    const Vec8 t2 = __builtin_shufflevector(p[2], p[3], 0, 8, 1, 9, 4, 12, 5, 13);
    const Vec8 t3 = __builtin_shufflevector(p[2], p[3], 2, 10, 3, 11, 6, 14, 7, 15);
    from = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
    span = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
    to = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    rise = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
}

// MP_MapHue on one hue or several.
template <class T>
inline T MapHue(T x, const MP_HueWheel& w)
{
    // Adding a scalar to T{} spreads it over all lanes, so the same line serves a float and a
    // vector.
    const T zero = T{} + 0.0f;
    // Hues outside 0 to 360, and NaN, fail this test: they look up segment 0 only to keep the
    // index valid and are returned unchanged. The whole degrees of a hue are its index, so the
    // wheel needs entries 0 to 359.
    const auto inside = (x >= zero) & (x < zero + 360.0f);
    T from, span, to, rise;
    Segments(w, oprows::Truncate(inside ? x : zero), from, span, to, rise);
    // Linear within the segment: a hue halfway through span lands at to plus half of rise.
    const T y = to + (x - from) / span * rise;
    return inside ? y : x;
}

// Hue H (degrees) turned by h turns on the red-yellow-blue wheel.
template <class T>
inline T RYBTurn(T H, float h)
{
    const T zero = T{} + 0.0f;
    // The turn is added on the red-yellow-blue wheel, between the two mappings. A mapped hue of
    // 350 with h = 0.25 gives 440 and wraps to 80.
    T c = MapHue(H, MP_HueWheelRGBtoRYB) + 360.0f * h;
    c = c < zero ? c + 360.0f : c;
    // This test must follow the one for negative sums: a tiny negative sum plus 360 can round to
    // exactly 360, which MapHue would pass through unmapped.
    return MapHue(c >= zero + 360.0f ? c - 360.0f : c, MP_HueWheelRYBtoRGB);
}

// Shifted colour F of the normalised source S (one pixel, four or eight); returns
// the mask weight.
template <bool RYB, class T>
inline T HSLPixel(const SShift& k, const T S[3], T F[3])
{
    const T zero = T{} + 0.0f, one = zero + 1.0f;
    // The weight comes from the luminance of the source, not of the shifted colour; the clamp
    // keeps the table index within 16 bits.
    const T w = k.maskOne ? one
                          : oprows::Lookup(MP_MaskCurveTable, oprows::Truncate(oprows::Clamp16(
                                                                  (k.lg * S[1] + k.lr * S[0] + k.lb * S[2]) * 65535.0f)));
    T H, Sat, V;
    MP_HSVSplitT(S[0], S[1], S[2], H, Sat, V);
    const T v0 = V + k.v;
    const T v = v0 > zero ? (v0 < one ? v0 : one) : zero;
    const T s = MP_HSVSaturation(Sat, Sat + k.s);
    T h;
    if constexpr (RYB) {
        h = RYBTurn(H, k.h);
    } else {
        h = H + 360.0f * k.h;
        // Only negative sums are wrapped here; a sum of 360 or more reaches MP_HSVRebuildT as it
        // is.
        h = h < zero ? h + 360.0f : h;
    }
    MP_HSVRebuildT(h, s, v, F[0], F[1], F[2]);
    return w;
}

// Plain rows: (1 - w) S + w F, clamped and stored.
template <bool RYB>
void HSLPlainBand(TaskFuncParams t)
{
    const SShift k = Shifts(*static_cast<const MP_OperatorJob*>(t.job), t.params);
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) {
        using T = std::remove_reference_t<decltype(r)>;
        const T S[3] = {r * MP_INV65535, g * MP_INV65535, b * MP_INV65535};
        T F[3];
        const T w = HSLPixel<RYB>(k, S, F);
        // The mask is mixed in here because HSLPixel returns F unweighted: w = 0.25, S = 0.4 and F
        // = 0.8 give 0.5 before scaling.
        r = (w * F[0] + (1.0f - w) * S[0]) * 65535.0f;
        g = (w * F[1] + (1.0f - w) * S[1]) * 65535.0f;
        b = (w * F[2] + (1.0f - w) * S[2]) * 65535.0f;
    });
}

template <bool RYB>
void HSLFullBand(TaskFuncParams t)
{
    const SShift k = Shifts(*static_cast<const MP_OperatorJob*>(t.job), t.params);
    // F stays unmixed and the mask weight is returned, leaving the mix to the blend rows; mixing
    // here as well would apply the mask twice.
    MP_ToneBlendRows(t, [&](const auto* S, auto* F) { return HSLPixel<RYB>(k, S, F); });
}

// The reference colour's split and the job's values of the hue correction.
struct SAdjust
{
    float H, S, V;
    float h, s, v, tolerance;
};

// Splits the reference colour once per band, since it is the same for each pixel.
inline SAdjust Adjust(const MP_OperatorJob& job)
{
    SAdjust a;
    MP_HSVSplit(job.refcolor, a.H, a.S, a.V);
    a.h = job.hsvshift[0];
    a.s = job.hsvshift[1];
    a.v = job.hsvshift[2];
    a.tolerance = job.tolerance;
    return a;
}

// Moves a pixel by the job's shifts, scaled by its closeness to the reference colour in hue,
// saturation and value. The weight goes into the shifts themselves, so F is the finished colour.
template <class T>
inline void AdjustPixel(const SAdjust& a, const T S[3], T F[3])
{
    const T zero = T{} + 0.0f, one = zero + 1.0f;
    T H, Sat, V;
    MP_HSVSplitT(S[0], S[1], S[2], H, Sat, V);
    const T d0 = a.H - H;
    const T d1 = d0 < zero ? -d0 : d0;
    // Takes the shorter way round the wheel: hues 350 and 10 differ by 340 directly, but by 20
    // here.
    const T d = d1 < 360.0f - d1 ? d1 : 360.0f - d1;
    const float tol = a.tolerance;
    // Falls to 0 at a distance of 360 (1 - tol) degrees, so a larger tolerance narrows the range
    // of hues affected. Dividing by 1 - tol below brings equal hues back to 1, which needs tol
    // below 1. With tol = 0.55, a distance of 81 gives 0.225 / 0.45 = 0.5.
    const T open = 1.0f - d / 360.0f - tol;
    const T ds = a.S - Sat, dv = a.V - V;
    const T w = (open > zero ? open : zero) / (1.0f - tol) * (1.0f - (ds < zero ? -ds : ds)) *
                (1.0f - (dv < zero ? -dv : dv));
    const T v0 = V + w * a.v * 0.25f;
    const T v = v0 > zero ? (v0 < one ? v0 : one) : zero;
    // The change is proportional to the pixel's own saturation, so a grey pixel asks for no
    // change; at w = 1 a shift of 0.5 asks for twice the saturation.
    const T s = MP_HSVSaturation(Sat, Sat + w * a.s * Sat * 2.0f);
    T h = H + w * a.h * 360.0f;
    h = h < zero ? h + 360.0f : h;
    h = h >= zero + 360.0f ? h - 360.0f : h;
    MP_HSVRebuildT(h, s, v, F[0], F[1], F[2]);
}

void AdjustHSLPlainBand(TaskFuncParams t)
{
    const SAdjust a = Adjust(*static_cast<const MP_OperatorJob*>(t.job));
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) {
        using T = std::remove_reference_t<decltype(r)>;
        const T S[3] = {r * MP_INV65535, g * MP_INV65535, b * MP_INV65535};
        T F[3];
        AdjustPixel(a, S, F);
        r = F[0] * 65535.0f;
        g = F[1] * 65535.0f;
        b = F[2] * 65535.0f;
    });
}

void AdjustHSLFullBand(TaskFuncParams t)
{
    const SAdjust a = Adjust(*static_cast<const MP_OperatorJob*>(t.job));
    MP_ToneBlendRows(t, [&](const auto* S, auto* F) {
        using T = std::remove_cv_t<std::remove_pointer_t<decltype(F)>>;
        AdjustPixel<T>(a, S, F);
        // Full weight, because AdjustPixel has already applied its own.
        return T{} + 1.0f;
    });
}

// Shifts of rows 0..2: hue in turns, saturation and value -1..1.
void StoreShifts(MP_OperatorJob& job, const MP_Params* params)
{
    // A slider at 0.5 means no shift in all three rows; 0.75 gives a quarter turn of hue, or +0.5
    // in saturation or value.
    job.hsvshift[0] = MP_SliderValue(params, 0) - 0.5f;
    job.hsvshift[1] = 2.0f * MP_SliderValue(params, 1) - 1.0f;
    job.hsvshift[2] = 2.0f * MP_SliderValue(params, 2) - 1.0f;
}

template <bool RYB>
int RunHSL(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
        // The table must be filled before MP_MaskCurveIsOne is asked about it, and g_MaskOne set
        // before the bands start, as each band copies it on entry.
        MP_RunTableTask(MP_FillMaskTableRow3, params, MP_GetThreadCount());
        g_MaskOne = MP_MaskCurveIsOne();
        MP_OperatorJob& job = g_OperatorJob;
        StoreShifts(job, params);
        const bool full = MP_OperatorNeedsComposition(job, params);
        MP_RunOperatorMultiPass(full ? HSLFullBand<RYB> : HSLPlainBand<RYB>, params, height);
        return 0;
    });
}

}  // namespace

// Here y0 and y1 bound a range of table entries, not image rows, so threads can fill separate
// parts of the table.
void MP_FillMaskTableRow3(TaskFuncParams t)
{
    // Row 3 holds six pairs, interleaved; the spline takes the six first members and then the six
    // second ones.
    const float* c = t.params->p[3];
    MP_cubicSplineFillTable(t.y0, t.y1, MP_MaskCurveTable, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5],
                            c[7], c[9], c[11]);
}

int MP_calcPixelHSL(int width, int height, unsigned short* source, unsigned short* dest, int, int, MP_Params* params)
{
    return RunHSL<false>(width, height, source, dest, params);
}

int MP_calcPixelRYBHSL(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    return RunHSL<true>(width, height, source, dest, params);
}

int MP_calcPixelAdjustHSL(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        MP_FrameBeginJob(width, height, source, dest, params, 5, 6);
        MP_OperatorJob& job = g_OperatorJob;
        StoreShifts(job, params);
        // Slider 0 gives 0.55 and slider 1 gives 0.95, which keeps 1 - tol above 0 in AdjustPixel.
        // The small exponent puts most of the rise near 0: slider 0.5 already gives about 0.92.
        job.tolerance = std::pow(MP_SliderValue(params, 3), 0.1f) * 0.4f + 0.55f;
        for (int c = 0; c < 3; ++c)
            job.refcolor[c] = MP_SliderValue(params, 4, 2 + c);
        const bool full = MP_OperatorNeedsComposition(job, params);
        MP_RunOperatorMultiPass(full ? AdjustHSLFullBand : AdjustHSLPlainBand, params, height);
        return 0;
    });
}
