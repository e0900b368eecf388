// Edge enhancers (edge, hue-selective and artistic), local contour and colour
// contrast: each pixel against the edge-preserving view of its neighbourhood
// on the footprint walk of the bilateral operators, with the radial weights
// filled over the walk's whole reach. Luminance-only workers write the
// destination straight (neighbours come from the luminance map); colour
// contrast reads neighbours' colours, so it writes the scratch image.

#include "engine/operators/enhance/mp_edge_enhance.h"

#include "engine/operators/color/mp_bilateral.h"
#include "engine/operators/frame/mp_radial_weights.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>

using bilateral::SWalk;

namespace {

// Widens before multiplying, so large images don't overflow int. The result counts pixels: it
// indexes the luminance map directly and must be tripled for RGB data.
inline std::size_t PixelIndex(int width, int x, int y)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

inline float Unit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Sums of the walk with w = radial * R[Z - centre]: W, Z w and, with Signed,
// w * T[Z - centre] of the signed table.
struct SSums
{
    float w = 0.0f;
    // Kept in 16-bit units, so readers scale the mean by MP_INV65535. Stays 0 in the Signed form.
    float z = 0.0f;
    // Filled only in the Signed form; the table values are already on the unit scale.
    float t = 0.0f;
};

// Inner is handed on to the walk as a compile-time choice. The argument start seeds the weight
// sum, letting a caller divide by it without a test.
template <bool Inner, bool Signed>
inline SSums Sums(const SWalk& w, const unsigned short* lum, int x, int y, int centre, float start = 0.0f)
{
    SSums s;
    s.w = start;
    bilateral::WalkPixel<Inner>(w, x, y, [&](float radial, std::size_t i) {
        const int Z = lum[i];
        // Runs from -65535 to 65535, so both difference tables are indexed on either side of 0 and
        // must be filled for both signs before a walk.
        const int d = Z - centre;
        const float wt = radial * MP_DifferenceReciprocalTable[d];
        s.w += wt;
        if constexpr (Signed)
            s.t += wt * MP_DifferencePowerTable[d];
        else
            s.z += static_cast<float>(Z) * wt;
    });
    return s;
}

// Signed table over [a, b): T[i] = -v^e, T[-i] = +v^e (square root for e = 0.5),
// and R[±i] = 1 / (v + c).
void FillSigned(int a, int b, float e, float c)
{
    // Supplies the reciprocal weights R, which favour neighbours close to the centre's luminance;
    // the loop below supplies the signed differences.
    MP_FillDifferenceTablesRange(a, b, 0.0f, c, false);
    for (int i = a; i < b; ++i) {
        const float v = static_cast<float>(i) * MP_INV65535;
        const float x = e == 0.5f ? std::sqrt(v) : std::pow(v, e);
        // A brighter neighbour counts negative, a darker one positive. For e = 0.5, a neighbour
        // about a quarter of the range brighter gives -0.5 and one as much darker +0.5. A pixel
        // brighter than its surroundings thus gets a positive mean and is raised further, which
        // widens the edge.
        MP_DifferencePowerTable[i] = -x;
        MP_DifferencePowerTable[-i] = x;
    }
}

void StoreUnit(unsigned short* out, const float e[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = MP_UnitStore(Unit(e[c]));
}

// Per-pixel plain worker: pixel(walk, x, y, inner, S, out) with S the source
// in units and out the destination pixel.
template <class Pixel>
void PlainUnitRows(const TaskFuncParams& t, Pixel pixel)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    // The argument inner carries its value in its type: workers read decltype(inner)::value and
    // pass it as the template argument Inner.
    bilateral::PlainRows(t, [&](const SWalk& w, int x, int y, auto inner) {
        const std::size_t i = 3 * PixelIndex(w.width, x, y);
        float S[3];
        // The source pixel is copied into S before the worker writes, so S stays valid even if
        // source and destination are one image.
        MP_UnitLoad(S, job.source + i);
        pixel(w, x, y, inner, S, job.dest + i);
    });
}

// The drivers fill this by position, so a new or moved member means changing each of their
// initialisers.
struct SEdgeOp
{
    int layerRow;
    int geometryRow;
    bool evenRadial;  // radial scale 1 / k^2 (weights practically even)
    bool ownPlane;    // luminance map allocated, result into the scratch image
    // Runs over table entries after the job is configured; one of the two workers below then runs
    // over the image rows.
    TaskFunc tables;
    TaskFunc fast;
    TaskFunc blend;
};

// The common driver: luminance map, shapes, radial weights, tables, the final
// pass in groups with progress. -1 when a work image cannot be had (nothing
// written).
template <class Configure>
int RunEdge(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
            const SEdgeOp& op, Configure configure)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Taken before the shared buffer, the global job and the tables are touched, and held until
    // the result has been copied out.
    MP_OperatorLock lock;
    // Every operator run through here must keep its radius slider in row 0; the other rows are its
    // own.
    const MP_Footprint f =
        MP_calcFootprint(MP_FootprintRawRadius(MP_SliderValue(params, 0), 500.0f, 1.0f, params), params);
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    unsigned short* plane = nullptr;
    unsigned short* out = dest;
    // The shared buffer holds the result here at 6 bytes a pixel, so the luminance map needs an
    // allocation of its own at 2 bytes a pixel. That allocation must be freed on every way out.
    if (op.ownPlane) {
        plane = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
        out = plane ? MP_GetBuffer(pixels * 6) : nullptr;
        // Catches both failures: when the map could not be allocated, the buffer isn't requested
        // and out is null as well.
        if (!out) {
            MP_Free(plane);
            return -1;
        }
    } else {
        plane = MP_GetBuffer(pixels * 2);
        if (!plane)
            return -1;
    }
    // The job writes to out, which is the scratch image for operators with their own plane and the
    // destination otherwise.
    MP_FrameBeginJob(width, height, source, out, params, op.layerRow, op.geometryRow);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    job.kernelsize = f.radius;
    job.step = f.step;
    // Must come after the job has been begun and before the table task, since the tables are built
    // from the exponent and strength set here.
    configure(job);
    // Fills the whole map before any pixel is worked on, because a walk reads luminances from rows
    // that belong to other bands.
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    const float r = static_cast<float>(f.radius);
    // For a radius of 10 the scales are 0.01 and 327.675. The radius is a divisor, so it must not
    // be 0. The returned reach is kept in the job.
    job.reach = MP_RunRadialWeightTable(f.radius, op.evenRadial ? 1.0f / (r * r) : 65535.0f / (2.0f * r * r), params);
    MP_RunTableTask(op.tables, params, MP_GetThreadCount());
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunOperatorPasses(MP_OperatorNeedsComposition(job, params) ? op.blend : op.fast, &t, height);
    if (op.ownPlane) {
        // Only now may the destination change: until the passes have ended, workers may still read
        // neighbours' colours from the source.
        MP_FrameCopyScratch(out, dest, width, height);
        MP_Free(plane);
    }
    return 0;
}

// ---- Enhance --------------------------------------------------------------------------

// F of the pixel: D = signed-root mean of the neighbourhood differences.
template <bool Inner>
inline float EnhanceFactor(const SWalk& w, const MP_OperatorJob& job, int x, int y, const float S[3])
{
    const int G = job.lummap16[PixelIndex(w.width, x, y)];
    const SSums s = Sums<Inner, true>(w, job.lummap16, x, y, G);
    // Positive where the pixel is brighter than its neighbourhood. Without any weight D is 0, both
    // factors below are 1 and the pixel stays as it is.
    const float D = s.w > 0.0f ? s.t / s.w : 0.0f;
    const float n = std::sqrt(S[0] * S[0] + S[1] * S[1] + S[2] * S[2]);
    const float Fa = 1.0f + MP_TM_MAKRO_MUL * D;
    // Dividing by the colour's length makes the same D act more strongly on dark pixels;
    // MP_EPSILON keeps the divisor above 0 for black.
    const float Fi = 1.0f + MP_TM_MIKRO_MUL * D / (n + MP_EPSILON);
    // The weight moves from Fa at 0 to Fi at 1. A strength of 0 returns 1, whatever D is.
    return job.strength * ((1.0f - job.weight) * Fa + job.weight * Fi) + (1.0f - job.strength);
}

// ---- Colour enhance ---------------------------------------------------------------------

struct SHue
{
    // Unit-length colour direction, so that comparing it with a pixel's direction leaves
    // brightness largely out.
    float u[3];
};

inline SHue TargetHue(const MP_OperatorJob& job)
{
    // The small offset gives a black tone colour a direction too; without it the vector to
    // normalise would have length 0.
    SHue h{{job.tonecolor[0] + 0.001f, job.tonecolor[1] + 0.001f, job.tonecolor[2] + 0.001f}};
    MP_Normalize3(h.u);
    return h;
}

// Hue weight t of the unit colour S (t <= 0: outside the hue) and n'.
inline float HueWeight(const SHue& h, const float S[3], float& inv)
{
    // Also handed back to the caller, where ColorEnhanceFactor uses it as the divisor of its
    // second term. The 0.001 covers black.
    inv = 1.0f / (std::sqrt(S[0] * S[0] + S[1] * S[1] + S[2] * S[2]) + 0.001f);
    // Sum of the channel distances between two directions: 0 for the same hue, 2 between pure red
    // and pure green.
    const float delta = std::fabs(h.u[0] - inv * S[0]) + std::fabs(h.u[1] - inv * S[1]) + std::fabs(h.u[2] - inv * S[2]);
    const int i = static_cast<int>((1.0f - 0.333333f * delta) * 65535.0f) & 0xFFFF;
    // Stretches table values from 0.1..1 to 0..1. A delta of 0.06 gives 0.98, whose 24th power is
    // about 0.616, so the weight is about 0.57. From a delta of about 0.274 upwards it is 0 or
    // less.
    return (MP_OperatorTable[i] - 0.1f) / 0.9f;
}

template <bool Inner>
inline float ColorEnhanceFactor(const SWalk& w, const MP_OperatorJob& job, int x, int y, float inv)
{
    const int G = job.lummap16[PixelIndex(w.width, x, y)];
    // The starting weight of 0.0001 keeps the division below defined when the walk adds nothing; D
    // is then 0.
    const SSums s = Sums<Inner, true>(w, job.lummap16, x, y, G, 0.0001f);
    const float D = s.t / s.w;
    return (1.0f - job.weight) * (1.0f + D) + job.weight * (1.0f + MP_TM_MIKRO_MUL * D * inv);
}

// ---- Artwork enhance ----------------------------------------------------------------------

template <bool Inner>
inline float ArtworkDeviation(const SWalk& w, const MP_OperatorJob& job, int x, int y)
{
    const int G = job.lummap16[PixelIndex(w.width, x, y)];
    // The first walk finds the edge-preserving mean around the pixel's own luminance, the second
    // measures deviations from that mean. Both the weights and the signs of the second walk
    // therefore refer to A, not to the pixel.
    const SSums first = Sums<Inner, false>(w, job.lummap16, x, y, G);
    // No weight means no mean to measure from, and 0 leaves the colour unchanged.
    if (!(first.w > 0.0f))
        return 0.0f;
    // Brought back to the 16-bit scale and cut to an integer, because Sums subtracts it to form a
    // table index.
    const int A = static_cast<int>(first.z * MP_INV65535 / first.w * 65535.0f);
    const SSums second = Sums<Inner, true>(w, job.lummap16, x, y, A);
    return second.w > 0.0f ? second.t / second.w : 0.0f;
}

// ---- Local contour ------------------------------------------------------------------------

template <bool Inner>
inline float ContourAmount(const SWalk& w, const MP_OperatorJob& job, int x, int y, int G, float k)
{
    const SSums s = Sums<Inner, false>(w, job.lummap16, x, y, G);
    // Falling back to the pixel's own luminance makes the difference, and so the amount, 0.
    const float m = s.w > 0.0f ? s.z * MP_INV65535 / s.w : static_cast<float>(G) * MP_INV65535;
    // The distance from the mean counts the same on both sides of an edge; only the sign of k
    // decides whether the contour is brightened or darkened.
    return std::fabs(static_cast<float>(G) * MP_INV65535 - m) * k;
}

// ---- Colour contrast ------------------------------------------------------------------------

template <bool Inner>
inline void ContrastColour(const SWalk& w, const MP_OperatorJob& job, int x, int y, int G, const float S[3], float e[3])
{
    const bilateral::SColourSums s = bilateral::ColourSums<Inner>(w, job.lummap16, job.source,
                                                                   MP_DifferenceReciprocalTable, nullptr, x, y);
    const float g = static_cast<float>(G) * MP_INV65535;
    const float s7 = job.strength / 7.0f;
    const float sums[3] = {s.r, s.g, s.b};
    for (int c = 0; c < 3; ++c) {
        // The fallback to the source colour makes delta 0, and the curve is 0 there, so nothing is
        // added.
        const float a = s.w > 0.0f ? sums[c] * MP_INV65535 / s.w : S[c];
        const float delta = S[c] - a;
        // Base value between the pixel's luminance and the local channel mean. As s7 runs from
        // about -0.29 to 0.86 over the slider range, a negative one moves away from the mean.
        float b = (1.0f - s7) * g + s7 * a;
        // The table covers only positive differences, so the sign is put back by adding or
        // subtracting. The strength is already part of its entries and must not be applied again.
        if (delta >= 0.0f)
            b += MP_OperatorTable[static_cast<int>(delta * 65535.0f) & 0xFFFF];
        else
            b -= MP_OperatorTable[static_cast<int>(-delta * 65535.0f) & 0xFFFF];
        // Scales the channel by its target relative to the luminance. In an even grey area b
        // equals g and the factor is close to 1; the 0.001 keeps black from dividing by 0.
        e[c] = Unit(S[c] * b / (g + 0.001f));
    }
}

}  // namespace

// ---- Tables tasks ----------------------------------------------------------------------------

void EnhanceTablesTask(TaskFuncParams t)
{
    // Passing exactly 0.5 selects the square root branch. As in the other table tasks, y0 and y1
    // bound table entries, and each range also fills its mirrored negative entries.
    FillSigned(t.y0, t.y1, 0.5f, MP_EPSILON);
    MP_FillMaskCurveRange(t.y0, t.y1, t.params->p[3]);
}

void ColorEnhanceTablesTask(TaskFuncParams t)
{
    FillSigned(t.y0, t.y1, static_cast<const MP_OperatorJob*>(t.job)->exponent, MP_EPSILON);
    // The steep power makes the hue weight fall off quickly; HueWeight looks up its similarity
    // value here.
    for (int i = t.y0; i < t.y1; ++i)
        MP_OperatorTable[i] = std::pow(static_cast<float>(i) * MP_INV65535, 24.0f);
}

void ArtworkEnhanceTablesTask(TaskFuncParams t)
{
    FillSigned(t.y0, t.y1, static_cast<const MP_OperatorJob*>(t.job)->exponent, MP_EPSILON);
}

void LocalContourTablesTask(TaskFuncParams t)
{
    MP_FillMaskCurveRange(t.y0, t.y1, t.params->p[2]);
    // The constant 0.01 sets how fast the weights fall: 100 for equal luminance, and half of that
    // at a difference of one hundredth of the range.
    MP_FillDifferenceTablesRange(t.y0, t.y1, 0.0f, 0.01f, false);
}

void ColorContrastTablesTask(TaskFuncParams t)
{
    // Shares the mask row and the reciprocal weights with the local contour, so a change there
    // changes this operator too.
    LocalContourTablesTask(t);
    const float s = static_cast<const MP_OperatorJob*>(t.job)->strength;
    for (int i = t.y0; i < t.y1; ++i) {
        const float v = static_cast<float>(i) * MP_INV65535;
        // The exponent grows from 1 to 5 with v, so small differences pass almost linearly and
        // larger ones are held back: v = 0.5 gives 0.125 times the strength.
        MP_OperatorTable[i] = std::pow(v, 1.0f + 4.0f * v) * s;
    }
}

// ---- Final workers ---------------------------------------------------------------------------

void EnhanceFastTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    PlainUnitRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], unsigned short* out) {
        const float F = EnhanceFactor<decltype(inner)::value>(w, job, x, y, S);
        const float m = MP_MaskCurveTable[job.lummap16[PixelIndex(w.width, x, y)]];
        // Applying the mask to the factor equals mixing source and effect: m = 0 gives k = 1, m =
        // 1 gives k = F.
        const float k = m * F + 1.0f - m;
        const float e[3] = {S[0] * k, S[1] * k, S[2] * k};
        StoreUnit(out, e);
    });
}

void EnhanceBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    bilateral::FullRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], float F[3]) {
        const float f = EnhanceFactor<decltype(inner)::value>(w, job, x, y, S);
        // Left unmasked, because the mask value is returned as the weight; applying it here as
        // well would count it twice.
        for (int c = 0; c < 3; ++c)
            F[c] = f * S[c];
        const int G = job.lummap16[PixelIndex(w.width, x, y)];
        return MP_MaskCurveTable[static_cast<int>(static_cast<float>(G) * MP_INV65535 * 65535.0f) & 0xFFFF];
    });
}

void ColorEnhanceFastTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    // Depends on the job alone, so one computation serves the whole band.
    const SHue hue = TargetHue(job);
    PlainUnitRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], unsigned short* out) {
        float inv;
        const float h = HueWeight(hue, S, inv);
        // Outside the hue the walk is skipped and the 16-bit values are copied directly, free of
        // any rounding through the unit scale.
        if (h <= 0.0f) {
            const unsigned short* in = job.source + 3 * PixelIndex(w.width, x, y);
            out[0] = in[0], out[1] = in[1], out[2] = in[2];
            return;
        }
        const float F = ColorEnhanceFactor<decltype(inner)::value>(w, job, x, y, inv);
        const float k = h * F + 1.0f - h;
        const float e[3] = {S[0] * k, S[1] * k, S[2] * k};
        StoreUnit(out, e);
    });
}

void ColorEnhanceBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SHue hue = TargetHue(job);
    bilateral::FullRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], float F[3]) {
        float inv;
        const float h = HueWeight(hue, S, inv);
        // The factor 1 skips the neighbourhood walk outside the hue, where the weight could be
        // negative.
        const float k = h <= 0.0f ? 1.0f : h * ColorEnhanceFactor<decltype(inner)::value>(w, job, x, y, inv) + 1.0f - h;
        for (int c = 0; c < 3; ++c)
            F[c] = h <= 0.0f ? S[c] : S[c] * k;
        // The hue weight is already inside k, so the blend gets the full weight.
        return 1.0f;
    });
}

void ArtworkEnhanceFastTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    PlainUnitRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], unsigned short* out) {
        // The deviation is a signed fraction: 0.1 raises all three channels by a tenth, which
        // keeps their ratios until one is clamped.
        const float k = 1.0f + ArtworkDeviation<decltype(inner)::value>(w, job, x, y);
        const float e[3] = {S[0] * k, S[1] * k, S[2] * k};
        StoreUnit(out, e);
    });
}

void ArtworkEnhanceBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    bilateral::FullRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], float F[3]) {
        const float k = 1.0f + ArtworkDeviation<decltype(inner)::value>(w, job, x, y);
        for (int c = 0; c < 3; ++c)
            F[c] = S[c] * k;
        return 1.0f;
    });
}

void LocalContourFastTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    // With strengths from -1.5 to 1.5, k runs from -30 to 30.
    const float k = 20.0f * job.strength;
    PlainUnitRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], unsigned short* out) {
        const int G = job.lummap16[PixelIndex(w.width, x, y)];
        const float a = ContourAmount<decltype(inner)::value>(w, job, x, y, G, k);
        const float v = MP_MaskCurveTable[G];
        float e[3];
        // The squared term acts more on bright channels: S = 0.5 with a = 0.4 gives 0.6. The clamp
        // comes before the mask, so a value beyond the range can't outweigh the source share.
        for (int c = 0; c < 3; ++c)
            e[c] = (1.0f - v) * S[c] + v * Unit(a * S[c] * S[c] + S[c]);
        StoreUnit(out, e);
    });
}

void LocalContourBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float k = 20.0f * job.strength;
    bilateral::FullRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], float F[3]) {
        const int G = job.lummap16[PixelIndex(w.width, x, y)];
        const float a = ContourAmount<decltype(inner)::value>(w, job, x, y, G, k);
        for (int c = 0; c < 3; ++c)
            F[c] = Unit(a * S[c] * S[c] + S[c]);
        // The 16-bit luminance is itself the index into the mask table.
        return MP_MaskCurveTable[G];
    });
}

void ColorContrastFastTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    PlainUnitRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], unsigned short* out) {
        const int G = job.lummap16[PixelIndex(w.width, x, y)];
        float e[3];
        ContrastColour<decltype(inner)::value>(w, job, x, y, G, S, e);
        const float v = MP_MaskCurveTable[G];
        for (int c = 0; c < 3; ++c) {
            // Mixed directly on the 16-bit scale, then limited and cut to an integer. The limit
            // must precede the cast, as a larger value would not fit the 16-bit channel.
            const float r = e[c] * (65535.0f * v) + S[c] * (65535.0f - 65535.0f * v);
            out[c] = static_cast<unsigned short>(static_cast<int>(r > 0.0f ? (r < 65535.0f ? r : 65535.0f) : 0.0f));
        }
    });
}

void ColorContrastBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    bilateral::FullRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], float F[3]) {
        const int G = job.lummap16[PixelIndex(w.width, x, y)];
        // Writes its result straight into F, already limited to 0..1; the mask follows as the
        // returned weight.
        ContrastColour<decltype(inner)::value>(w, job, x, y, G, S, F);
        return MP_MaskCurveTable[G];
    });
}

// ---- Drivers ---------------------------------------------------------------------------------

int MP_calcPixelEnhance(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    const SEdgeOp op{4, 5, false, false, EnhanceTablesTask, EnhanceFastTask, EnhanceBlendTask};
    // The lambda holds references to locals, which is sound because RunEdge calls it before
    // returning and doesn't keep it.
    return RunEdge(width, height, source, dest, params, op, [&](MP_OperatorJob& job) {
        job.strength = MP_SliderValue(params, 1);
        job.weight = MP_SliderValue(params, 2);
    });
}

int MP_calcPixelColorEnhance(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    const SEdgeOp op{4, 5, false, false, ColorEnhanceTablesTask, ColorEnhanceFastTask, ColorEnhanceBlendTask};
    return RunEdge(width, height, source, dest, params, op, [&](MP_OperatorJob& job) {
        // Slider values 0 to 1 give exponents from 1 down to 0.5; at 1 the table uses the square
        // root. Smaller exponents lift slight differences more.
        job.exponent = 1.0f - 0.5f * MP_SliderValue(params, 1);
        job.weight = MP_SliderValue(params, 2);
        // The colour sits in columns 2 to 4 of row 3.
        for (int c = 0; c < 3; ++c)
            job.tonecolor[c] = MP_SliderValue(params, 3, 2 + c);
    });
}

int MP_calcPixelArtworkEnhance(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    // The third member selects the 1 / r^2 radial scale, which only this operator uses.
    const SEdgeOp op{2, 3, true, false, ArtworkEnhanceTablesTask, ArtworkEnhanceFastTask, ArtworkEnhanceBlendTask};
    return RunEdge(width, height, source, dest, params, op, [&](MP_OperatorJob& job) {
        // Runs from 0.501 down to 0.001. The added 0.001 keeps the exponent above 0: with 0, pow
        // would return 1 for a difference of 0, and equal neighbours would count as deviations.
        job.exponent = 0.5f - 0.5f * MP_SliderValue(params, 1) + 0.001f;
    });
}

int MP_calcPixelLocalContour(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    const SEdgeOp op{3, 4, false, false, LocalContourTablesTask, LocalContourFastTask, LocalContourBlendTask};
    // Neutral at slider value 0.5, where the strength is 0; the ends give -1.5 and 1.5, so the
    // lower half reverses the effect.
    return RunEdge(width, height, source, dest, params, op,
                   [&](MP_OperatorJob& job) { job.strength = (MP_SliderValue(params, 1) - 0.5f) * 3.0f; });
}

int MP_calcPixelColorContrast(int width, int height, unsigned short* source, unsigned short* dest, int,
                              int destBytes, MP_Params* params)
{
    // The workers write RGB48 only: any other pixel size is refused.
    if (destBytes != 6)
        return MP_BADSIZE;
    // The fourth member asks for the scratch image: the workers read neighbours' colours from the
    // source, which a direct write could already have changed.
    const SEdgeOp op{3, 4, false, true, ColorContrastTablesTask, ColorContrastFastTask, ColorContrastBlendTask};
    // Neutral at slider value 0.25; 0 gives -2 and 1 gives 6, so most of the range raises
    // contrast.
    return RunEdge(width, height, source, dest, params, op,
                   [&](MP_OperatorJob& job) { job.strength = (MP_SliderValue(params, 1) - 0.25f) * 8.0f; });
}
