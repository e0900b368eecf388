// Water effects. "Unter Wasser" fades red, then green, then blue with the
// depth, more towards the bottom; "Bubble-Tea" rebuilds the image from one
// shaded sphere per cell, as large as the cell is bright; the air and soap
// bubbles add the six bubble pictures of slots 40..45 along random paths
// from an emitter point (fixed seeds: the same settings give the same picture).

#include "engine/operators/creative/mp_creative_colour.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Index of the first of a pixel's three samples. The factors are widened to size_t before
// multiplying, so the index of a large image does not overflow int.
inline std::size_t PixelIndex(int x, int y, int width)
{
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
}

// The frame's layer step of effect E over S with shape opacity u (u <= 0
// keeps S), stored truncated.
inline void LayerStep(const SOperatorJob& job, float u, const float S[3], const float E[3], unsigned short* out)
{
    // Even at zero opacity the pixel has to be written: in Bubble-Tea out points into a zeroed
    // scratch image, and returning without a store would leave black instead of the source.
    if (u <= 0.0f) {
        for (int c = 0; c < 3; ++c)
            out[c] = MP_UnitStore(S[c]);
        return;
    }
    float M[3];
    MP_calcLayerMethodOpacity(M, S, E, job.layertype, job.layeropa);
    // M serves as both input and output of the blend between S and the layer result; at full
    // opacity the layer result is stored as it is.
    if (u < 1.0f)
        MP_calcGeometryMethodBlend(M, S, M, u);
    for (int c = 0; c < 3; ++c)
        out[c] = MP_UnitStore(M[c]);
}

// ---- Under water ---------------------------------------------------------------------
// job.strength: the depth.

inline void UnderWaterWeights(const SOperatorJob& job, int y, int k[3])
{
    // The position in the image adds at most 0.2 to the depth. With strength 0.5 and y in the
    // middle, f is 0.6 and the fades are 0.9 for red, 0.525 for green and 0.15 for blue: green
    // starts at f = 0.25 and blue at 0.5.
    const float f = static_cast<float>(y) / static_cast<float>(job.height) * 0.2f + job.strength;
    const float g[3] = {MP_ClampF(1.5f * f, 0.0f, 1.0f), MP_ClampF(1.5f * (f - 0.25f), 0.0f, 1.0f),
                        MP_ClampF(1.5f * (f - 0.5f), 0.0f, 1.0f)};
    // The factors are fixed point with 16384 as one. The fades 0.9, 0.525 and 0.15 give 1639, 7783
    // and 13927, so about 10, 48 and 85 percent of the channels remain.
    for (int c = 0; c < 3; ++c)
        k[c] = 16384 - static_cast<int>(g[c] * 16384.0f);
}

void UnderWaterFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t row = static_cast<std::size_t>(job.width) * 3;
    for (int y = t.y0; y < t.y1; ++y) {
        int k[3];
        // The factors depend on y alone, so one computation serves the whole row.
        UnderWaterWeights(job, y, k);
        const unsigned short* in = job.source + static_cast<std::size_t>(y) * row;
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * row;
        // The largest product, 65535 * 16384 = 1073725440, still fits a 32-bit int, and a factor
        // of 16384 returns the sample unchanged.
        for (std::size_t i = 0; i < row; i += 3)
            for (int c = 0; c < 3; ++c)
                out[i + c] = static_cast<unsigned short>((static_cast<int>(in[i + c]) * k[c]) >> 14);
    }
}

// Uses the same integer arithmetic as the fast band and scales the result to the unit range
// afterwards, so both variants agree on the effect colour before any blending. A change to the
// rounding belongs in both.
void UnderWaterFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        int k[3];
        UnderWaterWeights(job, y, k);
        const unsigned short* in = job.source + PixelIndex(x, y, job.width);
        for (int c = 0; c < 3; ++c)
            F[c] = static_cast<float>((static_cast<int>(in[c]) * k[c]) >> 14) * MP_INV65535;
        return 1.0f;
    });
}

// ---- Bubble-Tea ----------------------------------------------------------------------

struct SBubbleTea
{
    const unsigned short* source;
    unsigned short* spheres;
    // One value per pixel, serving as depth buffer and coverage mask at once: 0 means no sphere
    // has claimed the pixel, and a larger value is nearer to the viewer.
    float* heights;
    int width, height;
    float cell;   // c
    // Whole-pixel grid spacing, derived from cell. The loops over the cells advance by it, so it
    // has to be at least 1.
    int step;     // t
    // Share of the pixel's own source colour in the sphere colour; the rest comes from the average
    // of the cell.
    float share;  // sigma
    float light[3];
    bool full;
};

// Walks the cells one after another on the calling thread. Spheres reach into neighbouring cells
// and compete for the same entries of heights and spheres, so running cells in parallel would need
// synchronisation. The result per pixel is the sphere with the greatest height there.
void DrawBubbleTea(const SBubbleTea& bt, const SOperatorJob& job, const MP_Params* params)
{
    const int w = bt.width, h = bt.height, t = bt.step;
    const float c = bt.cell;
    const float* L = bt.light;
    const float lightNorm2 = L[0] * L[0] + L[1] * L[1] + L[2] * L[2];
    const bool geometry = params->geometry_needed != 0;
    for (int y0 = 0; y0 < h; y0 += t) {
        // Cells at the right and bottom edges are cut off at the image, which is why the average
        // below divides by the real pixel count and not by t * t.
        const int y1 = y0 + t < h ? y0 + t : h;
        for (int x0 = 0; x0 < w; x0 += t) {
            const int x1 = x0 + t < w ? x0 + t : w;
            // 32-bit sums could overflow for bright cells larger than 256 by 256 pixels.
            std::uint64_t sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const unsigned short* s = bt.source + PixelIndex(x, y, w);
                    sum[0] += s[0];
                    sum[1] += s[1];
                    sum[2] += s[2];
                }
            const float count = static_cast<float>((x1 - x0) * (y1 - y0));
            float a[3];
            for (int k = 0; k < 3; ++k)
                a[k] = static_cast<float>(sum[k]) * MP_INV65535 / count;
            // The radius runs from about 0.17 c for a black cell to 1.17 c for a white one. For c
            // = 28 and mid grey, the sum 1.5 + 0.5 gives r of about 18.7.
            const float r = (a[0] + a[1] + a[2] + 0.5f) * 0.3333f * c;
            const float q = r / c * 0.5f;
            const int cx = (x0 + x1) >> 1, cy = (y0 + y1) >> 1;
            // The box to scan extends beyond the cell by half the radius in units of the step.
            // With t = 28 and r = 18.7, q is about 0.333, so it starts 9 pixels before x0 and ends
            // at x0 + 37, 9 pixels past the cell, then is clipped to the image.
            const int reachLow = static_cast<int>(static_cast<float>(t) * q);
            const int reachHigh = static_cast<int>((q + 1.0f) * static_cast<float>(t));
            const int bx0 = x0 - reachLow > 0 ? x0 - reachLow : 0;
            const int bx1 = x0 + reachHigh < w ? x0 + reachHigh : w;
            const int by0 = y0 - reachLow > 0 ? y0 - reachLow : 0;
            const int by1 = y0 + reachHigh < h ? y0 + reachHigh : h;
            const float r2 = r * r;
            for (int y = by0; y < by1; ++y) {
                const int dy = y - cy;
                for (int x = bx0; x < bx1; ++x) {
                    const int dx = x - cx;
                    const float d2 = static_cast<float>(dx * dx + dy * dy);
                    if (!(d2 < r2))
                        continue;
                    // 1 at the centre, falling linearly towards the rim. The added 0.001 keeps the
                    // value above 0 everywhere inside the disc, which matters because 0 in the
                    // height map stands for an uncovered pixel.
                    const float height = 1.0f - std::sqrt(d2) / (r + 0.001f);
                    const std::size_t p = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                          static_cast<std::size_t>(x);
                    // Depth test against the spheres drawn so far; at equal height the earlier
                    // sphere stays.
                    if (!(height > bt.heights[p]))
                        continue;
                    const float root = std::sqrt(height);
                    // Surface direction at the pixel: the offsets in units of the step, and the
                    // root of the height as the part facing the viewer. That part is above 0 here,
                    // so nNorm cannot be 0.
                    const float n[3] = {static_cast<float>(dx) / static_cast<float>(t),
                                        static_cast<float>(dy) / static_cast<float>(t), root};
                    const float nNorm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                    // Dividing by the squared light length makes k the cosine divided by that
                    // length. A frontal light peaks at 1; a light at a corner, (0.5, 0.5, 1),
                    // peaks at about 0.82.
                    const float k = (n[0] * L[0] + n[1] * L[1] + n[2] * L[2]) / (nNorm * lightNorm2);
                    const float k2 = k * k, k4 = k2 * k2, k8 = k4 * k4;
                    // The sixteenth power gives a narrow highlight on top of the softer root term.
                    // For the corner light the highlight peaks at only about 0.04. The sum can
                    // exceed 1.
                    const float shade = k8 * k8 + root;
                    float S[3];
                    MP_UnitLoad(S, bt.source + p * 3);
                    float E[3];
                    for (int j = 0; j < 3; ++j)
                        E[j] = ((1.0f - bt.share) * a[j] + bt.share * S[j]) * shade;
                    unsigned short* out = bt.spheres + p * 3;
                    if (!bt.full) {
                        bt.heights[p] = height;
                        // The shade may lift the colour above 1, so it is capped before the store.
                        for (int j = 0; j < 3; ++j)
                            out[j] = MP_UnitStore(E[j] < 1.0f ? E[j] : 1.0f);
                        continue;
                    }
                    const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, 4, params) : 1.0f;
                    // A pixel outside the shape keeps its old height, so it is not marked as
                    // covered by a sphere that is invisible there.
                    if (u > 0.0f)
                        bt.heights[p] = height;
                    // S comes from the source and not from the scratch image, so a nearer sphere
                    // replaces the earlier one instead of being blended over it.
                    LayerStep(job, u, S, E, out);
                }
            }
        }
        // y0 is a multiple of t, so progress is reported at every eighth row of cells.
        if (y0 % (8 * t) == 0)
            MP_ReportKernelProgress(static_cast<float>(y0) / static_cast<float>(h));
        // Abort is polled once per row of cells; the spheres are then incomplete and the caller
        // leaves without copying them to dest.
        if (MP_GetCalcAbort() == 1)
            return;
    }
}

// Shared by the driver and its finishing bands, whose job pointer carries the SOperatorJob
// instead. It is filled and read while the driver holds MP_OperatorLock.
SBubbleTea s_BubbleTea;

// Pixels no sphere covers: black over the source by the layer step.
void BubbleTeaFinishBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SBubbleTea& bt = s_BubbleTea;
    const bool geometry = t.params->geometry_needed != 0;
    const float black[3] = {0.0f, 0.0f, 0.0f};
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < bt.width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * static_cast<std::size_t>(bt.width) +
                                  static_cast<std::size_t>(x);
            // The exact comparison with 0 works because the map is zeroed beforehand and only
            // positive heights are stored.
            if (bt.heights[p] != 0.0f)
                continue;
            float S[3];
            MP_UnitLoad(S, bt.source + p * 3);
            const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, bt.width, bt.height, 4, t.params) : 1.0f;
            LayerStep(job, u, S, black, bt.spheres + p * 3);
        }
}

// ---- Air and soap bubbles ------------------------------------------------------------

struct SBubblePictures
{
    // Point into the held image slots and are valid only as long as those holds last.
    const unsigned short* data[6];
    int tw, th;
};

struct SBubbleStamp
{
    // Bubbles are added to what is already there, so the image must contain the source before the
    // first stamp.
    unsigned short* image;
    int width, height;
    bool panorama;
    // Fixed point with 16384 as one. The driver's factor of 16383 keeps full strength just below
    // one: a sample of 65535 then adds 65531.
    int intensity;
};

// Adds picture `pic` centred at (cx, cy) with radius rho; soap bubbles use the
// picture upside down, in colour and without the brightness threshold.
template <bool Soap>
void StampBubble(const SBubbleStamp& st, const SBubblePictures& pics, const unsigned short* pic, int cx, int cy,
                 int rho)
{
    // Small random radii truncate to 0; such bubbles are dropped here, before rho is used as a
    // divisor.
    if (rho <= 0)
        return;
    const int tw = pics.tw, th = pics.th;
    // Half extents less one, so the rim of the bubble still maps inside the picture. For tw = 256,
    // hx is 127 and the offsets -rho and +rho read columns 1 and 255. The arithmetic is 64-bit
    // because centres may be as far out as 1000000000.
    const std::int64_t hx = (tw >> 1) - 1, hy = (th >> 1) - 1;
    const std::int64_t I = st.intensity;
    for (std::int64_t yy = static_cast<std::int64_t>(cy) - rho; yy <= static_cast<std::int64_t>(cy) + rho; ++yy) {
        if (yy < 0 || yy >= st.height)
            continue;
        const std::int64_t off = (yy - cy) * hy / rho;
        const std::int64_t py = Soap ? th - off - (th >> 1) - 1 : (th >> 1) + off;
        if (py < 0 || py >= th)
            continue;
        const unsigned short* picRow = pic + static_cast<std::size_t>(py) * static_cast<std::size_t>(tw) * 3;
        unsigned short* row = st.image + static_cast<std::size_t>(yy) * static_cast<std::size_t>(st.width) * 3;
        for (std::int64_t xx = static_cast<std::int64_t>(cx) - rho; xx <= static_cast<std::int64_t>(cx) + rho; ++xx) {
            std::int64_t ix = xx;
            if (st.panorama) {
                // The remainder of a negative column is negative or 0, hence the correction: at
                // width 1000, column -3 becomes 997. A bubble wider than the panorama meets some
                // columns again and adds to them each time.
                ix %= st.width;
                if (ix < 0)
                    ix += st.width;
            } else if (ix < 0 || ix >= st.width) {
                continue;
            }
            const std::int64_t px = (tw >> 1) + (xx - cx) * hx / rho;
            if (px < 0 || px >= tw)
                continue;
            const unsigned short* q = picRow + static_cast<std::size_t>(px) * 3;
            unsigned short* o = row + static_cast<std::size_t>(ix) * 3;
            if (Soap) {
                for (int c = 0; c < 3; ++c) {
                    const std::int64_t v = o[c] + ((I * q[c]) >> 14);
                    o[c] = static_cast<unsigned short>(v < 65535 ? v : 65535);
                }
            } else {
                // Brightness with green counted twice. Samples of 128 or less add nothing, and the
                // rest add the same amount to all three channels, so air bubbles contribute
                // neutral light.
                const std::int64_t b = (static_cast<std::int64_t>(q[0]) + 2 * q[1] + q[2]) >> 2;
                if (b <= 128)
                    continue;
                const std::int64_t add = (b * I) >> 14;
                for (int c = 0; c < 3; ++c) {
                    const std::int64_t v = o[c] + add;
                    o[c] = static_cast<unsigned short>(v < 65535 ? v : 65535);
                }
            }
        }
    }
}

// Maps the low 11 bits, 0 to 2047, evenly onto -0.5 to 0.5, both ends included.
inline float Draw11(int r)
{
    return static_cast<float>(r & 0x7ff) / 2047.0f - 0.5f;
}

struct SBubbleSettings
{
    int count;
    float size, scatter, px, py, psf;
};

// Centre pixel of a relative position; positions far outside give a centre
// far outside (nothing drawn) without overflowing.
inline int CentreOf(int side, float rel)
{
    const float v = static_cast<float>(side) * rel;
    // Converting a float outside the int range is undefined, so the limits are tested first. NaN
    // fails the first comparison and also lands far outside.
    return v > -1.0e9f ? (v < 1.0e9f ? static_cast<int>(v) : 1000000000) : -1000000000;
}

void DrawAirBubbles(const SBubbleStamp& st, const SBubblePictures& pics, const SBubbleSettings& s)
{
    for (int i = 0; i < s.count; ++i) {
        // All draws are taken up front in separate initialisers, which fixes their order. Adding,
        // dropping or reordering a draw shifts the sequence for this and every later bubble and so
        // changes the whole picture.
        const int r1 = MP_Random(), r2 = MP_Random(), r3 = MP_Random(), r4 = MP_Random();
        const int r5 = MP_Random(), r6 = MP_Random(), r7 = MP_Random();
        float x = Draw11(r1) * (s.scatter * 0.5f) + s.px;
        float y = Draw11(r2) * (s.scatter * 0.5f) + s.py;
        float vx = Draw11(r3) * 0.002f;
        float w = (static_cast<float>(r4 & 0x7ff) / 2047.0f + 0.1f) * 0.001f;
        // Follows the bubble for 0 to 255 steps in units of the image size. Sideways drift loses 1
        // percent per step, while the rise gains 0.0001 per step. After 100 steps that gain alone
        // has lifted it by 0.495 of the height, and long paths can leave through the top.
        for (int n = r5 & 0xff; n > 0; --n) {
            x += vx;
            vx *= 0.99f;
            y -= w;
            w += 0.0001f;
        }
        // The random factor stays below 1 and may be 0. With a picture 256 wide, size 0.5, full
        // preview scale and a draw of 128, the radius is 64.
        const int rho = static_cast<int>(static_cast<float>(r6 & 0xff) / 256.0f * s.size * s.psf *
                                         static_cast<float>(pics.tw));
        StampBubble<false>(st, pics, pics.data[r7 % 6], CentreOf(st.width, x), CentreOf(st.height, y), rho);
    }
}

// Soap bubbles follow no path: they stay where they are scattered, up to half the scatter from the
// emitter, twice as far as the starting points of air bubbles. Their radius factor is also
// doubled.
void DrawSoapBubbles(const SBubbleStamp& st, const SBubblePictures& pics, const SBubbleSettings& s)
{
    for (int i = 0; i < s.count; ++i) {
        const int r1 = MP_Random(), r2 = MP_Random(), r3 = MP_Random(), r4 = MP_Random();
        const float x = Draw11(r1) * s.scatter + s.px;
        const float y = Draw11(r2) * s.scatter + s.py;
        const int rho = static_cast<int>(static_cast<float>(r3 & 0xff) / 256.0f * s.size * s.psf *
                                         static_cast<float>(pics.tw) * 2.0f);
        StampBubble<true>(st, pics, pics.data[r4 % 6], CentreOf(st.width, x), CentreOf(st.height, y), rho);
        if (i % 128 == 0)
            MP_ReportKernelProgress(static_cast<float>(i) / static_cast<float>(s.count));
    }
}

// Holds slots 40..45 for the run; complete when all six hold RGB48
// pictures of the size of slot 40 (a smaller one would be read outside).
class SHeldBubblePictures
{
public:
    SHeldBubblePictures()
    {
        complete = true;
        for (int k = 0; k < 6; ++k) {
            MP_ImageSlotView v{};
            // The result is remembered per slot so that the destructor releases exactly the holds
            // that succeeded.
            held[k] = MP_HoldImageSlot(40 + k, &v);
            pics.data[k] = static_cast<const unsigned short*>(v.data);
            // Slot 40 sets the reference size and thus matches itself, so the test for positive
            // sizes is what rejects it when empty.
            if (k == 0) {
                pics.tw = v.width;
                pics.th = v.height;
            }
            if (!held[k] || !v.data || v.bytesPerPixel != 6 || v.width != pics.tw || v.height != pics.th ||
                v.width <= 0 || v.height <= 0)
                complete = false;
        }
    }
    ~SHeldBubblePictures()
    {
        for (int k = 0; k < 6; ++k)
            if (held[k])
                MP_ReleaseImageSlot(40 + k);
    }
    // A copy would release the same slots a second time.
    SHeldBubblePictures(const SHeldBubblePictures&) = delete;
    SHeldBubblePictures& operator=(const SHeldBubblePictures&) = delete;

    SBubblePictures pics{};
    bool held[6] = {};
    bool complete = false;
};

template <bool Soap>
int BubblesDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // The lock is declared before the held pictures, so on return the slots are released first and
    // the lock last.
    MP_OperatorLock lock;
    SHeldBubblePictures held;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    MP_FrameBeginJob(width, height, source, dest, params, 5, 6);
    SOperatorJob& job = g_OperatorJob;
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_CreativeOutput copy(bytes, source, dest);
    // The untouched source is saved before anything is written to dest, because dest may be the
    // same memory and the composition at the end needs both images.
    if (full && copy.get())
        MP_MT_CopyRGB48(source, copy.get(), width, height);

    // Reseeding on every run restarts the sequence, and the two kinds of bubble use different
    // ones. The cast is there because 0x86315279 exceeds the largest int.
    MP_SetRandomSeed(Soap ? static_cast<int>(0x86315279u) : 0x12345678);
    // Drawn into dest; the source itself is never written.
    if (!MP_CreativeOverlaps(source, dest, bytes))
        MP_MT_CopyRGB48(source, dest, width, height);
    // If a picture is missing or does not fit, drawing is skipped and the run goes on with the
    // plain source as the effect.
    if (held.complete) {
        SBubbleSettings s{};
        // Slider values from 0 to 1 give 10 to 1000 bubbles.
        s.count = static_cast<int>((MP_SliderValue(params, 0) * 0.99f + 0.01f) * 1000.0f);
        s.size = MP_SliderValue(params, 1) * 0.99f + 0.01f;
        s.scatter = MP_SliderValue(params, 3);
        s.px = MP_SliderValue(params, 4, 0);
        s.py = MP_SliderValue(params, 4, 1);
        // Radii shrink with a reduced preview, keeping their proportion to the image; the clamp
        // prevents enlargement.
        s.psf = MP_ClampF(params->previewscalingfactor, 0.0f, 1.0f);
        SBubbleStamp st{};
        st.image = dest;
        st.width = width;
        st.height = height;
        st.panorama = MP_GetPanoramaMode() != 0;
        st.intensity = static_cast<int>(MP_SliderValue(params, 2) * 16383.0f);
        if (Soap)
            DrawSoapBubbles(st, held.pics, s);
        else
            DrawAirBubbles(st, held.pics, s);
    }
    if (full && copy.get()) {
        // The drawn image becomes the effect over the saved source, and the result replaces it in
        // dest. This must wait until the last bubble is stamped.
        job.source = copy.get();
        job.effect = dest;
        job.dest = dest;
        MP_RunOperatorMultiPass(MP_BlendEffectImageBandGeo6, params, height, 8);
    }
    return MP_FrameAbortCode();
}

}  // namespace

int MP_calcPixelUnderWater(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // Pointwise: each pixel is read before it is written, so dest may be the source.
    MP_FrameBeginJob(width, height, source, dest, params, 1, 2);
    SOperatorJob& job = g_OperatorJob;
    // Must be set before the bands start, since UnderWaterWeights reads it for every row.
    job.strength = MP_SliderValue(params, 0);
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? UnderWaterFullBand : UnderWaterFastBand, params, height, 8);
    return MP_SUCCESS;
}

int MP_calcPixelBubble(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // The height map starts at the next multiple of 4 bytes after the spheres.
    const std::uint64_t heightsAt = (pixels * 6 + 3) & ~static_cast<std::uint64_t>(3);
    // For 5 by 5 pixels the spheres take 150 bytes, the heights start at byte 152 and the block
    // has 252 bytes.
    const std::uint64_t bytes = heightsAt + pixels * 4;
    MP_CreativeOutput scratch(bytes, source, dest, pixels * 6);
    if (!scratch.get())
        return -1;
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    SOperatorJob& job = g_OperatorJob;
    SBubbleTea& bt = s_BubbleTea;
    bt.source = source;
    bt.spheres = scratch.get();
    bt.heights = reinterpret_cast<float*>(reinterpret_cast<unsigned char*>(scratch.get()) + heightsAt);
    // The zeros do two jobs: they mark every pixel as uncovered with no height, and they leave
    // black between the spheres when no finishing pass runs.
    std::memset(scratch.get(), 0, bytes);
    bt.width = width;
    bt.height = height;
    const int side = width < height ? width : height;
    // The cell follows the shorter side, so the pattern keeps its look across image sizes. A side
    // of 1000 with the slider at 0.5 gives 28; slider 0 gives 3, which keeps the step above 0.
    bt.cell = static_cast<float>(side) * MP_SliderValue(params, 0) * 0.05f + 3.0f;
    bt.step = static_cast<int>(bt.cell + 0.05f);
    bt.share = MP_SliderValue(params, 1);
    // The middle of the control gives 0, a light straight from the front. With the third component
    // fixed at 1, the light length cannot be 0.
    bt.light[0] = MP_SliderValue(params, 2, 0) - 0.5f;
    bt.light[1] = MP_SliderValue(params, 2, 1) - 0.5f;
    bt.light[2] = 1.0f;
    bt.full = MP_OperatorNeedsComposition(job, params);
    DrawBubbleTea(bt, job, params);
    if (MP_GetCalcAbort() == 1)
        return MP_FrameAbortCode();
    if (bt.full)
        MP_RunPointPass(BubbleTeaFinishBand, params, height);
    // dest is written only now: spheres read source pixels beyond their own cell, which would
    // already be overwritten if dest were the source.
    MP_FrameCopyScratch(bt.spheres, dest, width, height);
    return MP_FrameAbortCode();
}

int MP_calcPixelAirBubbles(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    return BubblesDriver<false>(width, height, source, dest, params);
}

int MP_calcPixelSoapBubbles(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return BubblesDriver<true>(width, height, source, dest, params);
}
