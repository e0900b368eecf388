/*
 * Turns one RGB image with 16 bits per channel into the set of feature images that a 64-bit mask
 * of the network selects. The build first checks the image and the texture slots, then allocates
 * the selected blocks and hands them to the feature table, and then fills them group by group from
 * the same unmodified source image. The operator lock is held throughout. A step that reports
 * failure leaves through one exit, which empties the whole table and makes the build return 0.
 */
#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_infer.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_resample.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Fixed, so the same image gets the same noise in each build.
constexpr int kNoiseSeed = 305419896;
constexpr int kFirstTextureSlot = 870;

bool Selected(std::uint64_t bits, int b)
{
    return ((bits >> b) & 1u) != 0;
}

// Feature-image index of bit b (image a of bits 12..15), -1 for an ignored bit.
int ImageIndex(int b)
{
    // The images are packed without gaps although the bits are not: 0..8, then two per texture bit
    // in 9..16, then 17..20, 21..24 and 25..28. Bit 13, for example, owns images 11 and 12.
    if (b <= 8)
        return b;
    if (b >= 12 && b <= 15)
        return 9 + 2 * (b - 12);
    if (b >= 20 && b <= 23)
        return 17 + (b - 20);
    if (b >= 32 && b <= 35)
        return 21 + (b - 32);
    if (b >= 40 && b <= 43)
        return 25 + (b - 40);
    return -1;
}

int Fail(const char* why)
{
    // Blocks already handed to the table are freed here too, so callers only have to release what
    // they hold outside it, such as the amplitude image.
    std::fprintf(stderr, "MP_NN_CreateFeatureImages: %s\n", why);
    MP_NN_FreeFeatureImages();
    return 0;
}

// The six flat curve points (x, y) = (0, 1) .. (1, 1) into row r.
void FlatCurve(MP_Params& p, int r)
{
    for (int i = 0; i < 6; ++i) {
        p.p[r][2 * i] = 0.2f * float(i);
        p.p[r][2 * i + 1] = 1.0f;
    }
}

// 90 % source, 10 % noise of the engine's generator from the fixed seed,
// saturating at white. The generator's steps are taken here in the same
// order as MP_Random would take them.
void NoiseBlend(const unsigned short* src, unsigned short* dst, size_t values)
{
    std::uint32_t seed = std::uint32_t(kNoiseSeed);
    for (size_t i = 0; i < values; ++i) {
        seed = seed * 214013u + 2531011u;
        const std::uint32_t r = (seed >> 16) & 0x7FFFu;
        // The sum fits in 32 bits: its maximum is (589815 + 65534 + 32768) / 10 = 68811, which is
        // why the result is capped at 65535. A black value ends between 3276 and 9830, depending
        // on r.
        const std::uint32_t v = (9u * src[i] + 2u * r + 32768u) / 10u;
        dst[i] = (unsigned short)std::min<std::uint32_t>(v, 65535u);
    }
}

}  // namespace

int MP_NN_CreateFeatureImages(const unsigned short* image, int width, int height)
{
    // The feature table functions and the builders called below take this lock again on the same
    // thread, so it has to be re-entrant.
    MP_OperatorLock lock;
    // The previous set is dropped before the arguments are checked, so even a refused call leaves
    // no old images behind.
    MP_NN_FreeFeatureImages();
    if (!image || width < 1 || height < 1 || std::int64_t(width) * height > MP_MAX_PIXELS)
        return Fail("no image");
    const std::uint64_t bits = g_NNNetwork.d.convolutionblur;
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    const std::uint64_t rgbBytes = pixels * 6, greyBytes = pixels * 2;

    // Textures first: an empty slot would feed garbage to the network.
    for (int k = 0; k < 4; ++k) {
        if (!Selected(bits, 12 + k))
            continue;
        for (int s = 0; s < 2; ++s) {
            // Two slots per texture bit: bit 14 (k = 2) uses slots 874 and 875, which feed images
            // 13 and 14.
            const int slot = kFirstTextureSlot + 2 * k + s;
            if (!MP_GetImageSlotData(slot) || MP_GetImageSlotWidth(slot) < 1 || MP_GetImageSlotHeight(slot) < 1 ||
                MP_GetImageSlotBytesPerPixel(slot) != 3) {
                char why[80];
                std::snprintf(why, sizeof(why), "texture slot %d is empty", slot);
                return Fail(why);
            }
        }
    }

    // All blocks are allocated before any filter runs, so the code below can write through img()
    // without a null check.
    for (int b = 0; b < 64; ++b) {
        const int i = ImageIndex(b);
        if (i < 0 || !Selected(bits, b))
            continue;
        const bool texture = b >= 12 && b <= 15;
        for (int part = 0; part < (texture ? 2 : 1); ++part) {
            void* block = MP_Alloc(texture ? greyBytes : rgbBytes);
            if (!block)
                return Fail("out of memory");
            // The table owns the block from here on, so a later failure needs no separate free.
            MP_NN_SetFeatureImage(i + part, static_cast<unsigned short*>(block));
        }
    }
    // Takes a bit number, not an image index: img(20) is image 17.
    const auto img = [](int b) { return MP_NN_GetFeatureImage(ImageIndex(b)); };

    // One parameter block serves all the filters in turn. The same row means different things to
    // each of them (row 3 is a curve for the enhance filter and a pair of numbers for local
    // contrast), so each filter's branch has to write its rows again.
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = MP_GetLoopstep();
    MP_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.lummin = 0.1f;
    p.lummax = 0.9f;
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = MP_GetKernelExponent();

    // Radii follow the longer side, so the blur looks alike at different image sizes. For L = 4000
    // they are 20, 80, 320 and 1280; for L = 300 the first would be 1 and is raised to 2.
    const int L = std::max(width, height);
    const int blurRadius[4] = {std::max(2, 5 * L / 1000), std::max(2, 20 * L / 1000), std::max(2, 80 * L / 1000),
                               std::max(2, 320 * L / 1000)};
    for (int b = 0; b < 4; ++b) {
        if (!Selected(bits, b))
            continue;
        unsigned short* temp = MP_GetBuffer(rgbBytes);
        if (!temp)
            return Fail("no scratch buffer for a blur");
        if (MP_MT_BlurRGB48BufferWithTemp(blurRadius[b], 2, width, height, image, img(b), 6, 6, temp) < 0)
            return Fail("blur failed");
    }

    // Both filters have no loop-step factor of their own in the kernel tables (1).
    const float loopstepFactor = 1.0f;
    if (Selected(bits, 4)) {
        // The filter works in place, so it gets a copy and the caller's image stays unchanged for
        // the later features.
        std::memcpy(img(4), image, rgbBytes);
        p.cpu_loopstep_mulitplier = loopstepFactor * 500.0f * 0.035f * MP_GetSampleRate();
        p.p[0][0] = 0.1f;
        MP_calcKernelWidths(int(p.previewscalingfactor * 50.0f), &p);
        p.p[1][0] = 0.6f;
        p.p[2][0] = 0.1f;
        FlatCurve(p, 3);
        p.p[4][0] = 0.0f;
        p.p[4][1] = 100.0f;
        for (int i = 0; i < 256; ++i)
            p.p[5][i] = 0.0f;
        if (MP_calcPixelEnhance(width, height, img(4), img(4), 6, 6, &p) < 0)
            return Fail("enhance filter failed");
    }
    if (Selected(bits, 5)) {
        std::memcpy(img(5), image, rgbBytes);
        p.cpu_loopstep_mulitplier = loopstepFactor * 500.0f * 0.035f * MP_GetSampleRate();
        p.p[0][0] = 0.5f;
        MP_calcKernelWidths(int(p.previewscalingfactor * 250.0f), &p);
        p.p[1][0] = 1.0f;
        p.p[2][0] = 0.0f;
        FlatCurve(p, 2);
        p.p[3][0] = 0.0f;
        p.p[3][1] = 100.0f;
        for (int i = 0; i < 256; ++i)
            p.p[4][i] = 0.0f;
        if (MP_calcPixelLocalContrast(width, height, img(5), img(5), 6, 6, &p) < 0)
            return Fail("local contrast filter failed");
    }
    // Both HD filters take the same rows; just the two leading values and the function called
    // differ.
    for (int b = 6; b <= 7; ++b) {
        if (!Selected(bits, b))
            continue;
        std::memcpy(img(b), image, rgbBytes);
        for (int i = 0; i < 256; ++i)
            p.p[4][i] = 0.0f;
        p.p[0][0] = b == 6 ? 1.0f : 0.5f;
        p.p[1][0] = b == 6 ? 0.223f : 0.001f;
        FlatCurve(p, 2);
        p.p[3][0] = 0.0f;
        p.p[3][1] = 100.0f;
        const int rc = b == 6 ? MP_calcPixelHDSharpen(width, height, img(6), img(6), 6, 6, &p)
                              : MP_calcPixelDeNoiseHD(width, height, img(7), img(7), 6, 6, &p);
        // These filters report failure with a negative value, whereas the MP_NN_ builders are
        // compared with MP_SUCCESS and the resampler with 0.
        if (rc < 0)
            return Fail(b == 6 ? "HD sharpen filter failed" : "HD denoise filter failed");
    }

    if (Selected(bits, 8)) {
        NoiseBlend(image, img(8), size_t(pixels) * 3);
        // The blend runs on a local copy of the generator state; this call sets the engine's own
        // generator to the network's seed afterwards.
        MP_SetRandomSeed(int(g_NNNetwork.seed));
    }

    bool anyTexture = false;
    for (int k = 0; k < 4; ++k)
        anyTexture = anyTexture || Selected(bits, 12 + k);
    if (anyTexture) {
        // One amplitude image is shared by all selected textures, up to eight outputs, so it is
        // computed once and freed after the last.
        unsigned short* amplitude = static_cast<unsigned short*>(MP_Alloc(greyBytes));
        if (!amplitude)
            return Fail("out of memory for the amplitude image");
        if (MP_NN_CreateContrastAmplitudeImage(image, amplitude, width, height, 4095.0f) != MP_SUCCESS) {
            MP_Free(amplitude);
            return Fail("amplitude image failed");
        }
        for (int k = 0; k < 4; ++k) {
            if (!Selected(bits, 12 + k))
                continue;
            for (int s = 0; s < 2; ++s) {
                const int slot = kFirstTextureSlot + 2 * k + s;
                MP_ImageSlotView view{};
                if (!MP_HoldImageSlot(slot, &view))
                    continue;
                // The slot is checked again under the hold, as the first check ran without one.
                // Both the hold and the amplitude image must be given back before leaving, since
                // Fail() knows neither.
                if (!view.data || view.bytesPerPixel != 3 || view.width < 1 || view.height < 1) {
                    MP_ReleaseImageSlot(slot);
                    MP_Free(amplitude);
                    char why[80];
                    std::snprintf(why, sizeof(why), "texture slot %d is empty", slot);
                    return Fail(why);
                }
                const unsigned char* tex = static_cast<const unsigned char*>(view.data);
                unsigned short* out = MP_NN_GetFeatureImage(9 + 2 * k + s);
                for (int y = 0; y < height; ++y) {
                    // The texture repeats in both directions: rows wrap by the modulo, columns by
                    // the tx counter, which avoids a division per pixel.
                    const unsigned char* trow = tex + size_t(y % view.height) * size_t(view.width) * 3;
                    const unsigned short* arow = amplitude + size_t(y) * size_t(width);
                    unsigned short* orow = out + size_t(y) * size_t(width);
                    for (int x = 0, tx = 0; x < width; ++x) {
                        const int t = trow[size_t(tx) * 3 + 1];
                        // The middle byte of the texel, centred on 128, modulates around 524160 /
                        // 16 = 32760. With an amplitude of 4095, t = 0 gives 0, t = 128 gives
                        // 32760 and t = 255 gives 65264.
                        orow[x] = (unsigned short)(((t - 128) * int(arow[x]) + 524160) >> 4);
                        if (++tx == view.width)
                            tx = 0;
                    }
                }
                MP_ReleaseImageSlot(slot);
            }
        }
        MP_Free(amplitude);
    }

    if (Selected(bits, 20)) {
        // The gradient builder writes the first and third channel only, so the middle one has to
        // be cleared here.
        std::memset(img(20), 0, rgbBytes);
        if (MP_NN_CreateGradientImage(image, img(20), width, height, 1, 4.5f) != MP_SUCCESS)
            return Fail("gradient image failed");
    }
    const int gradRadius[3] = {std::max(2, 6 * L / 1000), std::max(3, 18 * L / 1000), std::max(4, 54 * L / 1000)};
    for (int k = 0; k < 3; ++k) {
        const int b = 21 + k;
        if (!Selected(bits, b))
            continue;
        unsigned short* scratch = MP_GetBuffer(rgbBytes);
        if (!scratch)
            return Fail("no scratch buffer for a gradient");
        std::memcpy(scratch, image, rgbBytes);
        if (MP_MT_BlurRGB48Buffer(gradRadius[k], 2, width, height, scratch, scratch, 6, 6) < 0)
            return Fail("blur failed");
        std::memset(img(b), 0, rgbBytes);
        // The scale equals the blur radius, so the flatter slopes left by a wider blur are
        // amplified more.
        if (MP_NN_CreateGradientImage(scratch, img(b), width, height, 1, float(gradRadius[k])) != MP_SUCCESS)
            return Fail("gradient image failed");
    }

    for (int k = 0; k < 4; ++k) {
        const int b = 32 + k;
        // Bits 32..35 use window radii 1, 3, 5 and 7.
        if (Selected(bits, b) && MP_NN_CreateDetailRGBImage(image, img(b), width, height, 1 + 2 * k) != MP_SUCCESS)
            return Fail("detail image failed");
    }

    for (int k = 1; k <= 4; ++k) {
        const int b = 39 + k;
        if (!Selected(bits, b))
            continue;
        // Level k belongs to bit 39 + k, so k = 1 fills image 25. Its block was allocated at the
        // size of the full image.
        const float w = float(MP_NN_DownscaledSide(width, k)), h = float(MP_NN_DownscaledSide(height, k));
        if (MP_MT_ResampleRegion(w, h, w, float(width), float(height), 0.0f, 0.0f, float(width), float(height),
                                 image, img(b)) != 0)
            return Fail("downscaled copy failed");
    }
    return 1;
}
