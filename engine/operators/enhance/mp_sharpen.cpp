// Sharpen and the chain's light sharpen pass: a stretch of the pixel's
// luminance inside the luminance range of its 3 x 3 window, applied to R, G
// and B as one gain. Both read neighbours only from the luminance plane, so
// they write the destination directly and may run in place.

#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>

namespace {

// Smallest and largest plane value of the 3 x 3 window of (x, y): rows
// clamped, columns clamped or wrapped in panorama mode (a left-out edge
// column gives the same extremes as the repeated one).
inline void WindowRange(const unsigned short* plane, int x, int y, int w, int h, bool panorama, int& mn, int& mx)
{
    const std::size_t pitch = static_cast<std::size_t>(w);
    const unsigned short* rows[3] = {plane + static_cast<std::size_t>(y > 0 ? y - 1 : 0) * pitch,
                                     plane + static_cast<std::size_t>(y) * pitch,
                                     plane + static_cast<std::size_t>(y + 1 < h ? y + 1 : h - 1) * pitch};
    // Only the column index can wrap. At x = 0 of a row 100 wide, panorama mode reads column 99,
    // and otherwise column 0 is read twice, which leaves the extremes unchanged.
    const int cols[3] = {x > 0 ? x - 1 : (panorama ? w - 1 : 0), x, x + 1 < w ? x + 1 : (panorama ? 0 : w - 1)};
    // Starting both extremes from the centre value keeps mn <= centre <= mx, which the gain
    // formulas need so that their numerators cannot go negative.
    mn = mx = rows[1][x];
    for (const unsigned short* r : rows) {
        for (int c : cols) {
            const int v = r[c];
            mn = v < mn ? v : mn;
            mx = v > mx ? v : mx;
        }
    }
}

// Row y of the plane with each pixel's window extremes: pixel(x, Y, mn, mx).
// Keeps the extremes of three columns as it moves along the row.
template <class Pixel>
inline void WindowRow(const unsigned short* plane, int y, int w, int h, bool panorama, Pixel pixel)
{
    const std::size_t pitch = static_cast<std::size_t>(w);
    const unsigned short* up = plane + static_cast<std::size_t>(y > 0 ? y - 1 : 0) * pitch;
    const unsigned short* mid = plane + static_cast<std::size_t>(y) * pitch;
    const unsigned short* down = plane + static_cast<std::size_t>(y + 1 < h ? y + 1 : h - 1) * pitch;
    // Reduces one column of the three rows to its lowest and highest value, so the loop reads
    // three new plane values per pixel instead of nine.
    auto column = [&](int x, int& lo, int& hi) {
        const int a = up[x], b = mid[x], c = down[x];
        lo = std::min(a, std::min(b, c));
        hi = std::max(a, std::max(b, c));
    };
    int lmn, lmx, cmn, cmx, rmn, rmx;
    // Before x = 0 the left column is the last one in panorama mode and column 0 again otherwise.
    // The loop then needs no special case for its first pixel.
    column(panorama ? w - 1 : 0, lmn, lmx);
    column(0, cmn, cmx);
    for (int x = 0; x < w; ++x) {
        // The right column is the one fetched afresh; left and centre are carried over from the
        // previous step. This works only while x advances by one, so a caller that picks single
        // pixels needs WindowRange.
        column(x + 1 < w ? x + 1 : (panorama ? 0 : w - 1), rmn, rmx);
        pixel(x, mid[x], std::min(lmn, std::min(cmn, rmn)), std::max(lmx, std::max(cmx, rmx)));
        // The order matters: left takes over centre before centre takes over right. The other way
        // round, left would receive the right column and the window would lose its middle.
        lmn = cmn;
        lmx = cmx;
        cmn = rmn;
        cmx = rmx;
    }
}

// ---- Sharpen ----------------------------------------------------------------------------

// Gain of a pixel of plane value Y; false where it is undefined (Y = 0 in a
// window that is not flat: 0/0).
inline bool SharpenGain(int Y, int mn, int mx, float s, float& gain)
{
    // Tested before Y == 0, so a flat black window gets gain 1 and counts as defined.
    if (mx == mn) {
        gain = 1.0f;
        return true;
    }
    if (Y == 0)
        return false;
    // q fades the effect in with the window's range: it grows linearly and is held at 1 from a
    // range of 3277 plane values on. Nearly flat windows therefore stay close to gain 1, which
    // meets the flat case above without a jump.
    const float q = std::min(1.0f, static_cast<float>(mx - mn) * 0.00030518044f);
    const int lo = mn >> 1;
    // Since mx >= mn, span lies between 32768 and 65535, so it cannot make the divisor zero; Y ==
    // 0, the other way to get there, has already returned.
    const int span = (mx >> 1) - lo + 32768;
    // With mn = 20000 and mx = 40000, lo is 10000 and span 42768. Y = 20000 then gives r = 0.766,
    // Y = 30000 gives 1.022 and Y = 40000 gives 1.149: the dark end is lowered and the bright end
    // raised. A window from 0 to 65535 gives r = 1 for every Y above 0.
    const float r = static_cast<float>(Y - lo) / ((static_cast<float>(Y) * MP_INV65535) * static_cast<float>(span));
    // Two nested mixes towards 1, by q and then by the strength s. With q = 1 and r = 1.149, s =
    // 0.5 gives a gain of about 1.075, and s = 0 gives exactly 1.
    gain = (1.0f - s) + (1.0f - q + r * q) * s;
    return true;
}

void SharpenTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const float s = job.strength;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        WindowRow(job.lummap16, y, w, h, panorama, [&](int x, int Y, int mn, int mx) {
            const std::size_t i = static_cast<std::size_t>(x) * 3;
            float gain;
            if (!SharpenGain(Y, mn, mx, s, gain)) {
                // A pixel without a defined gain becomes black whatever the mask curve says,
                // because this return comes before the mask is read.
                out[i] = out[i + 1] = out[i + 2] = 0;
                return;
            }
            // The mask is looked up with the pixel's own 16-bit plane value, not with a window
            // extreme.
            const float m = MP_MaskCurveTable[Y];
            for (int c = 0; c < 3; ++c) {
                const float S = static_cast<float>(in[i + c]) * MP_INV65535;
                // The mask mixes the source with the sharpened value: S = 0.5, gain 1.2 and m =
                // 0.5 give 0.25 + 0.3 = 0.55, and m = 0 keeps S.
                const float d = (1.0f - m) * S + m * (gain * S);
                // The gain can exceed 1, so the result is limited before it is stored. The
                // comparisons are arranged so that a NaN falls through to 0.
                out[i + c] = MP_UnitStore(d > 0.0f ? (d < 1.0f ? d : 1.0f) : 0.0f);
            }
        });
    }
}

void SharpenBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const float s = job.strength;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const int Y = job.lummap16[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
        int mn, mx;
        // The callback handles one pixel at a time by its coordinates, so the window is read in
        // full here instead of being rolled along the row.
        WindowRange(job.lummap16, x, y, w, h, panorama, mn, mx);
        float gain;
        if (!SharpenGain(Y, mn, mx, s, gain)) {
            F[0] = F[1] = F[2] = 0.0f;
            // Black with -1 in the place of the mask value sets a pixel without a defined gain
            // apart from the others, which return their mask-curve value.
            return -1.0f;
        }
        for (int c = 0; c < 3; ++c)
            F[c] = gain * S[c];
        return MP_MaskCurveTable[Y];
    });
}

// ---- Light sharpen pass ---------------------------------------------------------------

// 1 / (65535 * 32768), the nearest float.
constexpr float kHalfUnit = 4.656684e-10f;

// c' = min(65535, c * gain) of the pixel's three channels.
inline void SubSharpenPixel(const MP_OperatorJob& job, int weight, int Yc, int mn, int mx, const unsigned short* in,
                            float out[3])
{
    // Moves both window extremes towards the centre value with a 14-bit weight: 0 puts both on Yc,
    // 16384 leaves mn and mx as they are. For weights in that range the sums reach at most 16384 *
    // 65535 = 1073725440 and fit an int.
    const int u = (16384 - weight) * Yc;
    const int lo16 = u + weight * mn;
    const int hi16 = u + weight * mx;
    const float lo = static_cast<float>(lo16) * kHalfUnit;
    // The scale turns the weighted extremes into half their unit value, and the 0.5 lifts the
    // upper one, as in SharpenGain. hi - lo is thus at least 0.5 for a weight that is not
    // negative.
    const float hi = static_cast<float>(hi16) * kHalfUnit + 0.5f;
    const float L = static_cast<float>(Yc) * MP_INV65535;
    const float b = job.strength;
    // The 0.001 keeps black defined, so no failure result is needed: Yc = 0 implies mn = 0 and the
    // gain becomes 1 - b. It also puts a flat window slightly below 1, for example 0.998 at Yc =
    // 30000 with b = 1.
    const float gain = (1.0f - b) + (L - lo) / ((hi - lo) * (L + 0.001f)) * b;
    for (int c = 0; c < 3; ++c)
        out[c] = std::min(65535.0f, static_cast<float>(in[c]) * gain);
}

void SubSharpenTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    // Converts the weight to the 14-bit scale of SubSharpenPixel once per band; 0.5 becomes 8192.
    const int weight = static_cast<int>(job.weight * 16384.0f);
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        WindowRow(job.lummap16, y, w, h, panorama, [&](int x, int Y, int mn, int mx) {
            const std::size_t i = static_cast<std::size_t>(x) * 3;
            float c1[3];
            SubSharpenPixel(job, weight, Y, mn, mx, in + i, c1);
            for (int c = 0; c < 3; ++c)
                out[i + c] = static_cast<unsigned short>(static_cast<int>(c1[c]));
        });
    }
}

void SubSharpenGeometryTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const int weight = static_cast<int>(job.weight * 16384.0f);
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
            const unsigned short* in = job.source + i;
            unsigned short* out = job.dest + i;
            const float g = MP_calcGeometryMethodOpacity(x, y, w, h, job.geometryrow, t.params);
            // Outside the shape the source is copied, not skipped, because the destination may be
            // a separate image. The window search is saved as well.
            if (g <= 0.0f) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                continue;
            }
            int mn, mx;
            WindowRange(job.lummap16, x, y, w, h, panorama, mn, mx);
            float c1[3];
            SubSharpenPixel(job, weight, job.lummap16[i / 3], mn, mx, in, c1);
            for (int c = 0; c < 3; ++c) {
                // A partial opacity mixes source and result on the 16-bit scale; from 1 on the
                // result is taken as it is. c1 is already limited to 65535, so the mix cannot
                // exceed that either.
                const float v = g < 1.0f ? (1.0f - g) * static_cast<float>(in[c]) + g * c1[c] : c1[c];
                out[c] = static_cast<unsigned short>(static_cast<int>(v));
            }
        }
    }
}

}  // namespace

int MP_calcPixelSharpen(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Taken before the scratch plane and the shared g_OperatorJob are touched, and held until the
    // function returns, so it covers the whole worker run.
    MP_OperatorLock lock;
    unsigned short* plane = MP_GetBuffer(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2);
    if (!plane)
        return -1;
    MP_FrameBeginJob(width, height, source, dest, params, 2, 3);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    job.maskrow = 1;
    // The whole plane is needed before any sharpening starts: a band's first and last rows read
    // plane rows that belong to the neighbouring bands.
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    MP_RunTableTask(MP_MT_SplineTableTask, params);
    job.strength = MP_SliderValue(params, 0);
    // The job's plane, mask table and strength must all be set by now, as both workers read them.
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(job, params) ? SharpenBlendTask : SharpenTask, params,
                            height);
    return 0;
}

int MP_calcPixelSubSharpen(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, -1, 2);
    unsigned short* plane = MP_GetBuffer(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2);
    if (!plane)
        return -1;
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    job.strength = MP_SliderValue(params, 0);
    job.weight = MP_SliderValue(params, 1);
    // This pass has no mask curve, so no table is built; the shape's opacity is the one thing that
    // chooses between the two workers.
    MP_RunOperatorMultiPass(params->geometry_needed != 0 ? SubSharpenGeometryTask : SubSharpenTask, params,
                            height);
    return 0;
}
