// Hue-range shift and hue-range exposure: six hue ranges, each with its own
// slider, analysed on the squared channels.

#include "engine/operators/structure/mp_structure_frame.h"

#include <cmath>

namespace {

// Turns or brightens each pixel's colour by the hue range it falls in, with less effect the
// further its hue lies from the centre of that range. The entry points convert the sliders into
// job.rangevalue and then run a plain or a layered band function over the rows. Both forms send a
// pixel through MP_HueAnalyse and MP_HueRange, with ShiftPixel or ExposeFactor working out the
// change. The shift also reads four shared curve tables, so its table pass has to come before the
// pixel pass; the exposure needs no tables.
constexpr float kInv30 = 1.0f / 30.0f;
// Slightly below 1/30: at the range border, d = 30, the weight is 1 - 0.999999, still above zero
// for the square root in ExposeFactor.
constexpr float kExposeStep = 0.0333333f;

float (&TableA)[MP_CURVE_TABLE_SIZE] = MP_SharedFloatTable;   // x^0.1
float (&TableB)[MP_CURVE_TABLE_SIZE] = MP_SharedSplineTable;  // x^0.6
float (&TableC)[MP_CURVE_TABLE_SIZE] = g_afHueCurveTables[0]; // x^0.8
float (&TableD)[MP_CURVE_TABLE_SIZE] = g_afHueCurveTables[1]; // sqrt(x)

// Here y0 and y1 are table indices, not image rows. Entry i holds the curves at i / 65535, so
// readers scale a 0..1 value by 65535 to find it.
void HueTablesTask(TaskFuncParams t)
{
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = static_cast<float>(i) * MP_INV65535;
        TableA[i] = std::pow(x, 0.1f);
        TableB[i] = std::pow(x, 0.6f);
        TableC[i] = std::pow(x, 0.8f);
        TableD[i] = std::sqrt(x);
    }
}

// Hue-shift weight of range `range` at distance d: the layered form reads the
// curve tables at trunc((1 - d/30) * 65535) and takes the blue root itself,
// the plain form reads all curves at trunc(65535 - d * 2184.5).
inline float ShiftWeight(int range, float d, bool plain)
{
    // Falls from 1 at the range centre to 0 at its border 30 degrees away. At d = 15 it is 0.5,
    // which ranges 0 and 1 use as it is; range 2 gets about 0.57, range 4 about 0.71, and ranges 3
    // and 5 about 0.66.
    const float u = 1.0f - d * kInv30;
    if (range <= 1)
        return u;
    const int i = plain ? MP_TableIndex(65535.0f - d * 2184.5f) : MP_TableIndex(u * 65535.0f);
    switch (range) {
    case 2:
        return TableC[i];
    case 4:
        return plain ? TableD[i] : std::sqrt(u > 0.0f ? u : 0.0f);
    default:
        return TableB[i];
    }
}

// The hue-shift colour of one pixel on the 0..1 scale in e, the weight in W.
inline void ShiftPixel(const float c[3], const SOperatorJob& job, bool plain, float e[3], float& W)
{
    SHueAnalysis a;
    MP_HueAnalyse(c[0], c[1], c[2], a);
    // Must be tested before H and S are used, because for a grey pixel they come from a substitute
    // delta.
    if (a.grey) {
        // No hue: nothing to turn.
        W = 0.0f;
        e[0] = c[0];
        e[1] = c[1];
        e[2] = c[2];
        return;
    }
    float d;
    const int range = MP_HueRange(a.H, d);
    // Range and distance belong to the hue before the turn, so the weight does not depend on where
    // the hue lands.
    float H = a.H + job.rangevalue[range];
    if (H < 0.0f)
        H += 360.0f;
    // Not an else: adding 360 to a tiny negative hue can round to exactly 360, which has to wrap
    // to 0 to stay within the six sectors below.
    if (H >= 360.0f)
        H -= 360.0f;
    const float S = a.S < 0.001f ? 0.001f : (a.S > 1.0f ? 1.0f : a.S);
    // The tenth root keeps weakly coloured pixels in play: a saturation of 0.01 still gives a
    // factor of about 0.63.
    W = ShiftWeight(range, d, plain) * TableA[MP_TableIndex(S * 65535.0f)];
    const float V = a.V;
    const float h6 = H * 0.016666666f;
    const float fi = std::floor(h6);
    const float f = h6 - fi;
    // HSV back to RGB, still on squared channels. Pure red turned by 90 degrees has H = 90, sector
    // 1 and f = 0.5, so n is (0.5, 1, 0) and the root below makes it about (0.71, 1, 0).
    const float p = (1.0f - S) * V, q = (1.0f - f * S) * V, t = (1.0f - (1.0f - f) * S) * V;
    float n[3];
    switch (static_cast<int>(fi)) {
    case 0: n[0] = V; n[1] = t; n[2] = p; break;
    case 1: n[0] = q; n[1] = V; n[2] = p; break;
    case 2: n[0] = p; n[1] = V; n[2] = t; break;
    case 3: n[0] = p; n[1] = q; n[2] = V; break;
    case 4: n[0] = t; n[1] = p; n[2] = V; break;
    case 5: n[0] = V; n[1] = p; n[2] = q; break;
    default: n[0] = a.R2; n[1] = a.G2; n[2] = a.B2; break;
    }
    for (int k = 0; k < 3; ++k)
        e[k] = TableD[MP_TableIndex(n[k] * 65535.0f)];
}

void HueShiftPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        float c[3];
        MP_UnitLoad(c, job.source + i);
        float e[3], W;
        ShiftPixel(c, job, true, e, W);
        // Both colours are on the 0..1 scale, so the two weights add up to 65535 and the blend
        // lands directly on the 16-bit scale.
        const float W65 = W * 65535.0f;
        for (int k = 0; k < 3; ++k)
            job.dest[i + k] = static_cast<unsigned short>(static_cast<int>(W65 * e[k] + (65535.0f - W65) * c[k]));
    }
}

void HueShiftLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) {
        float e[3], W;
        ShiftPixel(S, job, false, e, W);
        for (int k = 0; k < 3; ++k)
            F[k] = W * e[k] + (1.0f - W) * S[k];
        return 1.0f;
    });
}

// The hue-exposure factor of one pixel (1 for a pixel without hue).
inline float ExposeFactor(const float c[3], const SOperatorJob& job, const MP_Params* p, bool plain)
{
    SHueAnalysis a;
    MP_HueAnalyse(c[0], c[1], c[2], a);
    if (a.grey)
        return 1.0f;
    float d;
    const int range = MP_HueRange(a.H, d);
    // Linear in the distance; the root taken below makes it fall slowly at first: d = 15 gives 0.5
    // here and about 0.71 in the factor.
    float w = 1.0f - d * kExposeStep;
    if (plain && w < 0.0f)
        w = 0.0f;
    // Luminance comes from the unsquared channels. With range value 0.5, full saturation and d =
    // 0, a bright pixel gets a factor near 1.5, while one with lum = 0.001 gets 1.25.
    const float lum = p->lumr * c[0] + p->lumg * c[1] + p->lumb * c[2];
    // The change fades out towards black; no change at all at 0.5.
    return std::sqrt(w) * a.S * job.rangevalue[range] * (lum / (lum + 0.001f)) + 1.0f;
}

inline float Clamp01(float v)
{
    // Written so that a NaN fails the comparison and becomes 0.
    v = v > 0.0f ? v : 0.0f;
    return v < 1.0f ? v : 1.0f;
}

void HueExposePlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        float c[3];
        MP_UnitLoad(c, job.source + i);
        const float factor = ExposeFactor(c, job, t.params, true);
        for (int k = 0; k < 3; ++k)
            job.dest[i + k] = MP_UnitStore(Clamp01(c[k] * factor));
    }
}

void HueExposeLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) {
        const float factor = ExposeFactor(S, job, t.params, false);
        for (int k = 0; k < 3; ++k)
            F[k] = Clamp01(S[k] * factor);
        return 1.0f;
    });
}

}  // namespace

void MP_HueAnalyse(float r, float g, float b, SHueAnalysis& a)
{
    a.R2 = r * r;
    a.G2 = g * g;
    a.B2 = b * b;
    const float m1 = a.R2 > a.G2 ? a.R2 : a.G2, n1 = a.R2 < a.G2 ? a.R2 : a.G2;
    const float mx = m1 > a.B2 ? m1 : a.B2;
    const float mn = n1 < a.B2 ? n1 : a.B2;
    // Callers have to check this flag first. For a grey above black, the substitute delta below
    // only avoids a division by zero, and the S made from it means nothing.
    a.grey = !(mx > mn);
    float delta = mx - mn;
    if (!(delta > 0.0f))
        delta = 0.001f;
    if (!(mx > 0.0f)) {
        a.H = a.S = a.V = 0.0f;
        return;
    }
    a.S = delta / mx;
    a.V = mx;
    float h;
    // Ties for the maximum may take the first match, since the formulas agree there: equal red and
    // green over a smaller blue give 60 degrees from either. Squaring moves the hue: (0.5, 0.25,
    // 0) comes out at 15 degrees, not 30.
    if (a.R2 == mx)
        h = (a.G2 - a.B2) / delta;
    else if (a.G2 == mx)
        h = (a.B2 - a.R2) / delta + 2.0f;
    else
        h = (a.R2 - a.G2) / delta + 4.0f;
    h *= 60.0f;
    a.H = h < 0.0f ? h + 360.0f : h;
}

int MP_HueRange(float H, float& d)
{
    // Range 0 straddles the wrap at 0 degrees, so each side measures its distance separately: 345
    // and 15 both give d = 15. A hue of exactly 360 is also accepted here, with d = 0.
    if (H >= 330.0f) {
        d = 360.0f - H;
        return 0;
    }
    if (H < 30.0f) {
        d = H > 0.0f ? H : 0.0f;
        return 0;
    }
    const float centres[5] = {60.0f, 120.0f, 180.0f, 240.0f, 300.0f};
    // Ranges 1 to 5 are 60 degrees wide, and a border hue belongs to the upper one. H = 100 passes
    // the limit 90, stops at 150 and gives range 2 with d = 20; anything from 270 up to 330 keeps
    // the preset 5.
    int range = 5;
    for (int k = 1; k < 5; ++k)
        if (H < 30.0f + 60.0f * static_cast<float>(k)) {
            range = k;
            break;
        }
    d = std::fabs(H - centres[range - 1]);
    return range;
}

// Gives the layered weight without the saturation factor. Ranges 2, 3 and 5 read the shared tables
// as they stand, so HueTablesTask must have filled them beforehand.
float MP_HueShiftWeight(float H)
{
    float d;
    const int range = MP_HueRange(H, d);
    return ShiftWeight(range, d, false);
}

// The linear weight before ExposeFactor takes its root.
float MP_HueExposeWeight(float H)
{
    float d;
    MP_HueRange(H, d);
    return 1.0f - d * kExposeStep;
}

int MP_calcPixelHueShift(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    return MP_MainModuleDriver(width, height, source, dest, params, 6, 7, [&](SOperatorJob& job) {
        // Slider positions become degrees: 0.5 is no turn, 0 and 1 are -180 and 180. The hue
        // therefore leaves 0..360 by less than one full turn, and ShiftPixel's single correction
        // is enough.
        for (int k = 0; k < 6; ++k)
            job.rangevalue[k] = MP_SliderValue(params, k) * 360.0f - 180.0f;
        MP_StructureRunTablePass(HueTablesTask, params, &job, MP_StructureTableTasks());
        MP_StructureRunPasses(MP_StructureLayered(job, params) ? HueShiftLayeredBand : HueShiftPlainBand, params,
                              &job, height, eSC_EIGHTH);
        return 0;
    });
}

int MP_calcPixelHueExpose(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return MP_MainModuleDriver(width, height, source, dest, params, 6, 7, [&](SOperatorJob& job) {
        // Maps 0..1 to -1..1, so the factor stays between about 0 and 2, and 0.5 leaves the image
        // unchanged.
        for (int k = 0; k < 6; ++k)
            job.rangevalue[k] = MP_SliderValue(params, k) * 2.0f - 1.0f;
        MP_StructureRunPasses(MP_StructureLayered(job, params) ? HueExposeLayeredBand : HueExposePlainBand, params,
                              &job, height, eSC_EIGHTH);
        return 0;
    });
}
