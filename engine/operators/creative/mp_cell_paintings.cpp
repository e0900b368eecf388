// Cell and smear paintings. "Abstrakte Malerei" smears colour outward from
// the pixels that stand highest in a blurred chroma-and-luminance map; the
// cubes cover the image with a staggered grid of shaded cubes cut out by the
// mask picture of slot 3; the C64 colours reduce the image to 2d x d blocks
// of the nearest of the sixteen C64 palette colours.

#include "engine/operators/creative/mp_creative_colour.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cstdint>
#include <cstring>

namespace {

// Three drivers repaint a source image. Each validates the run, takes the operator lock and then
// fills the shared job that its helpers read. The smear driver builds one priority map and passes
// the image back and forth between two scratch buffers; the cube driver draws into a scratch image
// and afterwards mixes it with the source; the block driver is a plain loop without bands. The
// first two keep their intermediate images apart from the source because they still read it.
// MP_OperatorNeedsComposition chooses in each driver between a plain result and one with layer
// composition.
inline std::size_t PixelIndex(int x, int y, int width)
{
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
}

// Fixed-point weight with 14 fractional bits, held to 0..16384: 0.25 becomes 4096, and 1 or more
// becomes 16384. A NaN fails the first comparison and gives 0.
inline int Weight14(float v)
{
    const float w = v * 16384.0f;
    return w > 0.0f ? (w < 16384.0f ? static_cast<int>(w) : 16384) : 0;
}

// The frame's layer step of effect E over S with shape opacity u (u <= 0
// keeps S), stored truncated.
inline void LayerStep(const SOperatorJob& job, float u, const float S[3], float E[3], unsigned short* out)
{
    // The layer method is not run at all here, but S must still be stored because dest may be
    // another image than the source.
    if (u <= 0.0f) {
        for (int c = 0; c < 3; ++c)
            out[c] = MP_UnitStore(S[c]);
        return;
    }
    float M[3];
    MP_calcLayerMethodOpacity(M, S, E, job.layertype, job.layeropa);
    // At u = 1 the layer result stands as it is; only values between 0 and 1 need the second mix
    // with S.
    if (u < 1.0f)
        MP_calcGeometryMethodBlend(M, S, M, u);
    for (int c = 0; c < 3; ++c)
        out[c] = MP_UnitStore(M[c]);
}

// ---- Abstract painting ---------------------------------------------------------------
// job.source: the iteration's input, job.dest: its output, job.lummap16: the
// priority map; job.kernelsize / job.step: the integer weights b and c.

void PointilizeMapBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const int wr = Weight14(p->lumr), wg = Weight14(p->lumg), wb = Weight14(p->lumb);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            const unsigned short* px = job.source + i * 3;
            const int r = px[0], g = px[1], b = px[2];
            const int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
            const int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
            // Half the chroma plus half the luminance; the shift by 15 instead of 14 does the
            // second halving. With weights 0.25, 0.5, 0.25 pure red gives 32767 + 8191 = 40958 and
            // white gives 0 + 32767, so a saturated colour outranks white.
            const int m = ((mx - mn) >> 1) + ((r * wr + g * wg + b * wb) >> 15);
            // The cap keeps a larger sum from wrapping round to a low priority.
            job.lummap16[i] = static_cast<unsigned short>(m < 65535 ? m : 65535);
        }
}

// One pass moves colour by one pixel: each inner pixel is mixed with the neighbour of highest
// priority. The map stays the same over all passes, so a pixel draws from the same neighbour every
// time and colour travels further downhill with each pass. in and out must be different buffers,
// since the rows above and below are read while other rows are written.
void PointilizeIterationBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const unsigned b = static_cast<unsigned>(job.kernelsize), c = static_cast<unsigned>(job.step);
    const unsigned short* in = job.source;
    unsigned short* out = job.dest;
    const unsigned short* map = job.lummap16;
    // Signed copy of the width, so that the offsets to the row above come out negative.
    const std::ptrdiff_t W = w;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        // The border rows and columns are copied unchanged, because the eight offsets below would
        // leave the image there. This also covers an image of one row.
        if (y == 0 || y == h - 1) {
            std::memcpy(out + row * 3, in + row * 3, static_cast<std::size_t>(w) * 6);
            continue;
        }
        std::memcpy(out + row * 3, in + row * 3, 6);
        for (int x = 1; x < w - 1; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x);
            const unsigned short* m = map + i;
            // Visiting order: the row above, left and right, the row below;
            // strictly greater wins, so the first of equal ones keeps it.
            std::ptrdiff_t best = 0;
            // Starting from the pixel's own priority makes a local maximum, or a flat area, choose
            // itself.
            unsigned top = m[0];
            const std::ptrdiff_t offsets[8] = {-W - 1, -W, -W + 1, -1, 1, W - 1, W, W + 1};
            for (int k = 0; k < 8; ++k) {
                const unsigned v = m[offsets[k]];
                if (v > top) {
                    top = v;
                    best = offsets[k];
                }
            }
            // b + c is 256, so the shift by 8 is an exact division by the weight sum and the
            // result fits 16 bits. With b = 250 and c = 6, 1000 beside a chosen 2000 becomes
            // 262000 >> 8 = 1023. A pixel that chose itself keeps its value exactly.
            const unsigned short* own = in + i * 3;
            const unsigned short* chosen = in + (static_cast<std::ptrdiff_t>(i) + best) * 3;
            unsigned short* o = out + i * 3;
            for (int k = 0; k < 3; ++k)
                o[k] = static_cast<unsigned short>((b * own[k] + c * chosen[k]) >> 8);
        }
        // In an image one pixel wide the first pixel is also the last and has been copied already.
        if (w > 1) {
            const std::size_t last = (row + static_cast<std::size_t>(w) - 1) * 3;
            std::memcpy(out + last, in + last, 6);
        }
    }
}

// ---- Cubes ---------------------------------------------------------------------------

struct SCubes
{
    // Points into the held image slot, so it may be read only until the slot is released.
    const unsigned short* picture;  // slot 3
    // Also the row stride of the picture, in pixels of three channels.
    int pw;                         // picture width in pixels
    // Selects the tile in the picture and is the number of lines by which successive cube rows
    // overlap.
    int size;                       // f
    // Half the side of a cube's square tile; the tile spans 2g x 2g pixels around the centre (v,
    // u).
    int half;                       // g
    // 1 keeps the source detail inside a cube, 0 paints it in its mean colour.
    float share;                    // T
};

SCubes s_Cubes;

// Draws the cubes row by row from top to bottom, so a lower row covers the f lines it shares with
// the row above wherever its mask is set. Colours are read from src and never from cube, so the
// overlap does not influence the means. Pixels that no mask reaches are not written, which is why
// the caller clears cube first.
void DrawCubes(const SCubes& cb, int width, int height, const unsigned short* src, unsigned short* cube)
{
    const int f = cb.size, g = cb.half;
    const std::size_t pw = static_cast<std::size_t>(cb.pw);
    const int pictureTop = (f - 1) * 64;
    const float T = cb.share;
    bool shifted = false;
    // With f = 1 and g = 3 the centres lie at u = -6, -1, 4, 9 and so on, 5 lines apart for tiles
    // 6 lines high. The skip of a row outside the image still runs the loop step, so the
    // alternation of shifted rows is kept.
    for (int u = -2 * g; u < height + 2 * g; u += 2 * g - f, shifted = !shifted) {
        const int shift = shifted ? g : 0;
        // A shifted row starts g further right and therefore also ends g later, to cover the right
        // edge.
        const int vEnd = width + (2 + (shifted ? 1 : 0)) * g;
        const int y0 = u - g < 0 ? 0 : u - g;
        const int y1 = u + g < height ? u + g : height;
        if (y0 >= y1)
            continue;
        // Clipping x to the image and to v - g .. v + g also keeps the picture column x - v + g
        // within 0..2g - 1.
        for (int v = shift - 2 * g; v < vEnd; v += 2 * g) {
            const int x0 = v - g < 0 ? 0 : v - g;
            const int x1 = v + g < width ? v + g : width;
            if (x0 >= x1)
                continue;
            std::uint64_t sum[3] = {0, 0, 0};
            std::uint64_t n = 0;
            for (int y = y0; y < y1; ++y) {
                const unsigned short* pic = cb.picture + (static_cast<std::size_t>(y - u + g + pictureTop) * pw) * 3;
                for (int x = x0; x < x1; ++x) {
                    // A first channel of 0 marks a pixel outside the cube's outline. The drawing
                    // loop below uses the same test, so the mean covers exactly the pixels that
                    // get painted.
                    if (pic[static_cast<std::size_t>(x - v + g) * 3] == 0)
                        continue;
                    const unsigned short* s = src + PixelIndex(x, y, width);
                    sum[0] += s[0];
                    sum[1] += s[1];
                    sum[2] += s[2];
                    ++n;
                }
            }
            // n stays 0 when clipping leaves only masked-out pixels; the mean is then unused, but
            // the division has to be avoided.
            float mean[3] = {0.0f, 0.0f, 0.0f};
            if (n > 0)
                for (int c = 0; c < 3; ++c)
                    mean[c] = static_cast<float>(sum[c] / n);
            for (int y = y0; y < y1; ++y) {
                const unsigned short* pic = cb.picture + (static_cast<std::size_t>(y - u + g + pictureTop) * pw) * 3;
                for (int x = x0; x < x1; ++x) {
                    const unsigned short* q = pic + static_cast<std::size_t>(x - v + g) * 3;
                    if (q[0] == 0)
                        continue;
                    const std::size_t i = PixelIndex(x, y, width);
                    for (int c = 0; c < 3; ++c) {
                        // The factor 1.5 makes a picture value of 43690 neutral, as 43690 * 1.5 =
                        // 65535. Lighter picture values brighten the cube, up to 1.5 times, and
                        // the cap below stops the overflow.
                        const float e = (static_cast<float>(src[i + c]) * T + (1.0f - T) * mean[c]) *
                                        static_cast<float>(q[c]) * 1.5f / 65535.0f;
                        cube[i + c] = static_cast<unsigned short>(e < 65535.0f ? static_cast<int>(e) : 65535);
                    }
                }
            }
        }
        // An abort leaves the cube image half drawn; the driver asks again and returns before dest
        // is touched.
        if (MP_GetCalcAbort() == 1)
            return;
    }
}

inline void CubifyEffect(const SOperatorJob& job, std::size_t i, float E[3])
{
    const unsigned short* s = job.source + i;
    const unsigned short* k = job.effect + i;
    const float S[3] = {static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(s[2])};
    // 0.33333 is slightly below one third, so even white gives an index of 65534 and cannot pass
    // the end of the 16-bit range.
    const float t = g_afSharedLUT[static_cast<unsigned short>(static_cast<int>((S[0] + S[1] + S[2]) * 0.33333f))];
    for (int c = 0; c < 3; ++c) {
        const float e = (t * static_cast<float>(k[c]) + (1.0f - t) * S[c]) * MP_INV65535;
        E[c] = e < 1.0f ? e : 1.0f;
    }
}

// The span counts channel values, not pixels, hence the step of 3.
void CubifyFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    for (std::size_t i = span.first; i < span.end; i += 3) {
        float E[3];
        CubifyEffect(job, i, E);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore(E[c]);
    }
}

void CubifyFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        CubifyEffect(job, PixelIndex(x, y, job.width), F);
        return 1.0f;
    });
}

// ---- C64 colours ---------------------------------------------------------------------

constexpr int kC64Palette[16][3] = {
    {0, 0, 0},       {255, 255, 255}, {104, 55, 43},   {112, 164, 178}, {111, 61, 134},  {88, 141, 67},
    {53, 40, 121},   {184, 199, 111}, {111, 79, 37},   {67, 57, 0},     {154, 103, 89},  {68, 68, 68},
    {108, 108, 108}, {154, 210, 132}, {108, 94, 181},  {149, 149, 149},
};

// Squared distance in 8-bit channels, at most 3 * 255 * 255 = 195075, so int is ample. The strict
// comparison lets the earlier entry win a tie: grey 88 is 1200 away from both 68 and 108, and
// entry 11 (68) is taken.
inline int NearestC64(const int m[3])
{
    int best = 0, bestDistance = 0x7fffffff;
    for (int k = 0; k < 16; ++k) {
        const int dr = m[0] - kC64Palette[k][0], dg = m[1] - kC64Palette[k][1], db = m[2] - kC64Palette[k][2];
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

}  // namespace

int MP_calcPixelPointilize(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* map = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    auto* imageA = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
    auto* imageB = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
    // Any one of the three requests can fail, so all three are handed back before leaving.
    if (!map || !imageA || !imageB) {
        MP_Free(map);
        MP_Free(imageA);
        MP_Free(imageB);
        return MP_OUTOFMEMORY;
    }
    MP_FrameBeginJob(width, height, source, dest, params, 2, 3);
    SOperatorJob& job = g_OperatorJob;
    float psf = params->previewscalingfactor;
    psf = psf > 0.0f ? (psf < 1.0f ? psf : 1.0f) : 0.0f;
    // 1 to 50 passes for a slider of 0..1. A reduced preview runs fewer by the square of its
    // scale: at scale 0.5 and full slider 0.25 * 49 + 1 = 13.25 gives 13. The added 1 guarantees a
    // pass, so input points to a scratch image after the loop.
    const int iterations = static_cast<int>(psf * psf * (MP_SliderValue(params, 0) * 49.0f) + 1.0f);
    // Share of its own colour that a pixel keeps per pass. The factor 0.98 limits b to 250 of 256,
    // so the strongest setting still smears a little.
    const float keep = MP_Pow(MP_SliderValue(params, 1), 0.9f) * 0.98f;
    const int b = static_cast<int>(keep * 256.0f);

    // The map is built while job.source still is the original image; the loop below redirects it.
    job.lummap16 = map;
    MP_RunPointPass(PointilizeMapBand, params, height);
    // A failed blur (no memory for its own image) leaves the map unblurred.
    MP_MT_BlurUnsignedShortBufferKernelSize(2, 2, width, height, map, map, 2, 2);

    job.kernelsize = b;
    job.step = 256 - b;
    const unsigned short* input = source;
    unsigned short* output = imageA;
    // The first pass reads the source and writes imageA, then the two scratch images take turns,
    // so the source is never overwritten here.
    for (int i = 0; i < iterations; ++i) {
        job.source = input;
        job.dest = output;
        MP_RunPointPass(PointilizeIterationBand, params, height);
        if (i % 8 == 0)
            MP_ReportKernelProgress(static_cast<float>(i + 1) * 0.9f / static_cast<float>(iterations));
        input = output;
        output = output == imageA ? imageB : imageA;
    }
    // The composition needs the original image as its lower layer, so the job is pointed back from
    // the scratch images.
    job.source = source;
    job.dest = dest;
    if (MP_GetCalcAbort() != 1) {
        if (MP_OperatorNeedsComposition(job, params)) {
            job.effect = input;
            MP_RunPointPass(MP_BlendEffectImageBandGeo3, params, height);
        } else {
            MP_FrameCopyScratch(input, dest, width, height);
        }
        MP_ReportKernelProgress(1.0f);
    }
    MP_Free(map);
    MP_Free(imageA);
    MP_Free(imageB);
    return MP_FrameAbortCode();
}

int MP_calcPixelCubify(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // f runs from 1 to 8 and border from 0 to 8, so g lies between 3 and 25.
    const int f = static_cast<int>(MP_SliderValue(params, 0) * 7.0f + 1.0f);
    const int border = static_cast<int>(MP_SliderValue(params, 2) * 8.0f + 0.05f);
    const int g = border + 2 * f + 1;

    MP_ImageSlotView slot{};
    if (!MP_HoldImageSlot(3, &slot))
        return -1;
    // Releases the slot on every return from here on. It is declared after the successful hold, so
    // a failed hold is not released, and the lock, declared earlier, outlives it.
    struct Release
    {
        ~Release() { MP_ReleaseImageSlot(3); }
    } release;
    // A picture too small for this cube size would be read outside.
    if (!slot.data || slot.bytesPerPixel != 6 || slot.width < 2 * g || slot.height < (f - 1) * 64 + 2 * g)
        return -1;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    // DrawCubes reads the source again for overlapping cubes, so the cubes cannot be drawn into
    // the source or dest directly.
    MP_CreativeOutput cube(bytes, source, dest);
    if (!cube.get())
        return -1;

    MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
    SOperatorJob& job = g_OperatorJob;
    // The bands look their weights up in this table, so it must be filled before they start.
    MP_RunTableTask(MP_FillSplineTableBand, params, MP_GetThreadCount());

    SCubes& cb = s_Cubes;
    cb.picture = static_cast<const unsigned short*>(slot.data);
    cb.pw = slot.width;
    cb.size = f;
    cb.half = g;
    cb.share = MP_SliderValue(params, 1);
    std::memset(cube.get(), 0, bytes);
    DrawCubes(cb, width, height, source, cube.get());
    if (MP_GetCalcAbort() == 1)
        return MP_FrameAbortCode();

    job.effect = cube.get();
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? CubifyFullBand : CubifyFastBand, params, height, 8);
    return MP_FrameAbortCode();
}

int MP_calcPixelC64(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                    MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, 1, 2);
    const SOperatorJob& job = g_OperatorJob;
    const bool full = MP_OperatorNeedsComposition(job, params);
    const bool geometry = params->geometry_needed != 0;
    // Blocks are d = 1..10 lines high and twice as wide. The extra 0.05 keeps a product that
    // rounds just below a whole number from losing a step.
    const int d = static_cast<int>(MP_SliderValue(params, 0) * 9.0f + 1.0f + 0.05f);
    for (int y0 = 0; y0 < height; y0 += d) {
        const int y1 = y0 + d < height ? y0 + d : height;
        for (int x0 = 0; x0 < width; x0 += 2 * d) {
            const int x1 = x0 + 2 * d < width ? x0 + 2 * d : width;
            // A block is summed completely before any of its pixels is written, so the averages
            // also hold when source and dest are the same image.
            std::uint64_t sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const unsigned short* s = source + PixelIndex(x, y, width);
                    sum[0] += s[0];
                    sum[1] += s[1];
                    sum[2] += s[2];
                }
            // Counts the clipped block, so narrower blocks at the right and bottom edges get a
            // true mean and n is never 0.
            const std::uint64_t n = static_cast<std::uint64_t>(y1 - y0) * static_cast<std::uint64_t>(x1 - x0);
            const int m[3] = {static_cast<int>((sum[0] / n) >> 8), static_cast<int>((sum[1] / n) >> 8),
                              static_cast<int>((sum[2] / n) >> 8)};
            const int* entry = kC64Palette[NearestC64(m)];
            // Scaling by 256 turns palette white into 65280, not 65535.
            const unsigned short v[3] = {static_cast<unsigned short>(entry[0] * 256),
                                         static_cast<unsigned short>(entry[1] * 256),
                                         static_cast<unsigned short>(entry[2] * 256)};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::size_t i = PixelIndex(x, y, width);
                    if (!full) {
                        dest[i] = v[0];
                        dest[i + 1] = v[1];
                        dest[i + 2] = v[2];
                        continue;
                    }
                    float S[3];
                    MP_UnitLoad(S, source + i);
                    float E[3] = {v[0] * MP_INV65535, v[1] * MP_INV65535, v[2] * MP_INV65535};
                    // Evaluated per pixel, so a shape edge can run through the middle of a block.
                    const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, width, height, 2, params) : 1.0f;
                    LayerStep(job, u, S, E, dest + i);
                }
        }
        // y1 grows in steps of d, so for d = 10 a report falls on multiples of 5120 and on a last
        // row whose end is divisible by 1024.
        if (y1 % 1024 == 0)
            MP_ReportKernelProgress(static_cast<float>(y1) / static_cast<float>(height));
    }
    return MP_SUCCESS;
}
