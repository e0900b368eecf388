// Artefact reduction and the Floyd-Steinberg dither: both quantise a working
// image in raster order and diffuse the truncation error to the following
// pixels (7, 3, 5 and 1 sixteenths, scaled by a weight of the receiving
// pixel). The diffusion is sequential on the caller's thread; artefact
// reduction's multi-scale filter before it runs in passes of row bands.
// Both read the source and write every destination pixel, so a caller may
// pass one image or two.

#include "engine/operators/enhance/mp_enhance_local.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Maps the slider to a level count that falls very steeply: v = 0 gives 65535, v = 0.01 about 315,
// v = 0.5 about 59 and v = 1 exactly 14, so most of the slider's travel works among few levels.
float MP_RemoveArtifactsLevels(float v)
{
    return (1.0f - std::pow(v, 0.001f)) * 65521.0f + 14.0f;
}

// Same curve with a higher floor: 65535 at v = 0, about 77 at v = 0.5 and 32 at v = 1. The result
// never reaches 0 within that range, which matters because the diffusion divides by it.
float MP_DitherFSLevels(float v)
{
    return (1.0f - std::pow(v, 0.001f)) * 65503.0f + 32.0f;
}

namespace {

// ---- Stage 1 of artefact reduction ---------------------------------------------------

constexpr float kGrey = 5.085832e-06f;  // (R + G + B) to a grey near 0..1
// Enough for n = 9, where k runs from 0 to 9 and the largest radius is 511. It also sizes the
// per-scale arrays of the filter task.
constexpr int kMaxScales = 10;

// Sampling step of a scale's radius.
inline int SampleStep(int radius)
{
    // Doubles the step with the radius so that wide windows stay cheap: radius 3 keeps step 1, 7
    // gets 2, 15 gets 4 and 511 gets 128. For radii 2^k - 1 that means at most 8 samples per axis.
    int h = 1;
    for (int limit = 4; limit <= 512 && radius >= limit; limit *= 2)
        h *= 2;
    return h;
}

}  // namespace

// Reads rows outside its own band, so job.dest must not overlap job.source. It writes only the
// band's rows of the two outputs, which keeps the bands independent of each other.
void MP_MT_RemoveArtifactsFilterTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height, n = job.kernelsize;
    // Scales k = 0.. of radius 2^k - 1 while the radius is below the width
    // and at most 2^n, with the profile weights (1 - k / (2n + 1))^gamma.
    int radius[kMaxScales], step[kMaxScales];
    float profile[kMaxScales];
    int scales = 0;
    for (int k = 0; k < kMaxScales; ++k) {
        const int b = (1 << k) - 1;
        // 2^k - 1 stays within 2^n exactly up to k = n, so n + 1 scales run unless the width ends
        // the list sooner. Scale 0 is the pixel itself.
        if (b >= w || b > (1 << n))
            break;
        radius[k] = b;
        step[k] = SampleStep(b);
        // As k is at most n, the base stays above 0.5. For n = 2 the bases are 1, 0.8 and 0.6; a
        // larger exponent lowers the share of the wide scales.
        profile[k] = std::pow(1.0f - static_cast<float>(k) / static_cast<float>(2 * n + 1), job.exponent);
        scales = k + 1;
    }
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 3;
            const unsigned short* px = job.source + i;
            const float c = static_cast<float>(px[0] + px[1] + px[2]) * kGrey;
            float Q = 0.0f, TR = 0.0f, TG = 0.0f, TB = 0.0f, Wsum = 0.0f;
            int Nsum = 0;
            for (int k = 0; k < scales; ++k) {
                const int b = radius[k], hs = step[k];
                int sr = 0, sg = 0, sb = 0;
                for (int dy = -b; dy <= b; dy += hs) {
                    // Positions beyond the border repeat the edge pixel, so the sample count per
                    // scale is the same everywhere.
                    const int yy = std::clamp(y + dy, 0, h - 1);
                    const unsigned short* row = job.source + static_cast<std::size_t>(yy) * pitch;
                    for (int dx = -b; dx <= b; dx += hs) {
                        const unsigned short* s = row + static_cast<std::size_t>(std::clamp(x + dx, 0, w - 1)) * 3;
                        sr += s[0];
                        sg += s[1];
                        sb += s[2];
                        const float d = static_cast<float>(s[0] + s[1] + s[2]) * kGrey - c;
                        Q += d * d;
                    }
                }
                // Samples per axis as the loops above take them: radius 15 with step 4 visits -15,
                // -11, ... 13, and 30 / 4 + 1 = 8. It has to change together with those loops.
                const int L = 2 * b / hs + 1;
                // Dividing by the sample count turns each scale's sum into a mean, so the profile
                // alone decides a scale's share of the colour.
                const float m = profile[k] / static_cast<float>(L * L);
                TR += static_cast<float>(sr) * m;
                TG += static_cast<float>(sg) * m;
                TB += static_cast<float>(sb) * m;
                Wsum += profile[k];
                Nsum += L * L;
            }
            // Mean squared grey difference from the centre. Unlike the colour mean it counts all
            // samples alike, without the profile, so scales with more samples weigh more.
            const float q = Q / static_cast<float>(Nsum);
            job.lummap16[i / 3] = static_cast<unsigned short>(std::clamp(static_cast<int>((1.0f - q) * 65535.0f), 0, 65535));
            // Keeps detail by returning to the original pixel as contrast grows. An RMS difference
            // of 0.1 gives q = 0.01, a flatness of 64879 and A = 0.15, hence 85 % mean; from an
            // RMS of 2/3 on the pixel passes unchanged.
            const float A = std::min(1.5f * std::sqrt(q), 1.0f);
            const float T[3] = {TR, TG, TB};
            for (int ch = 0; ch < 3; ++ch) {
                const float v = T[ch] / Wsum * (1.0f - A) + A * static_cast<float>(px[ch]);
                job.dest[i + ch] = static_cast<unsigned short>(std::clamp(static_cast<int>(v), 0, 65535));
            }
        }
    }
}

namespace {

// ---- The sequential diffusion ---------------------------------------------------------

struct SDiffusion
{
    const unsigned short* source;  // the image before the run (S, and Z of the dither)
    unsigned short* dest;
    unsigned short* work;          // quantised and receiving the errors
    int width;
    int height;
    float levels;                  // D
    // With 128, a weight of 65535 passes on the true sixteenths of the error, since 128 / 2048 =
    // 1/16. With 512, a weight near 16384 already does so and brighter receivers get more.
    float errorScale;              // 128 or 512
    bool plain;                    // store the quantised value without the blend chain
    int layertype;
    float layeropa;
    int geometryrow;
    const MP_Params* params;
    int progressRows;              // report after the rows y with y mod progressRows = 0
    float progressShare;           // of the operator's progress, from progressStart on
    float progressStart;
};

// V + (weight * share * e) >> 11, limited to 65535.
inline void Receive(unsigned short& v, int weight, int share, int e)
{
    // The sum is formed in int and limited before narrowing; otherwise a bright pixel would wrap
    // round to dark.
    v = static_cast<unsigned short>(std::min(65535, v + ((weight * share * e) >> 11)));
}

// Quantises the working image in raster order; weight(index of the receiving
// pixel, channel) scales each share of the error. Stops at an abort.
template <class Weight>
void Diffuse(const SDiffusion& d, Weight weight)
{
    const int w = d.width, h = d.height;
    const bool geometry = d.params->geometry_needed != 0;
    const float invLevels = 1.0f / d.levels;
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    for (int y = 0; y < h; ++y) {
        if (MP_GetCalcAbort() == 1)
            return;
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 3;
            float g = 1.0f;
            if (geometry) {
                // Pixels with no opacity are copied from the source and pass no error on; whatever
                // error they had received is dropped.
                g = MP_calcGeometryMethodOpacity(x, y, w, h, d.geometryrow, d.params);
                if (g <= 0.0f) {
                    for (int c = 0; c < 3; ++c)
                        d.dest[i + c] = d.source[i + c];
                    continue;
                }
            }
            float F[3];
            for (int c = 0; c < 3; ++c) {
                const float u = static_cast<float>(d.work[i + c]) * MP_INV65535;
                const float z = static_cast<float>(static_cast<int>(u * d.levels)) * invLevels;
                // Truncation leaves z at or below u, so errors only ever add brightness. With D =
                // 32 and scale 512, the value 40000 gives z = 19/32 and e = 8; a right neighbour
                // of weight 40000 gains 40000 * 7 * 8 >> 11 = 1093. At D = 315 and scale 128, e is
                // always 0 and nothing is diffused.
                const int e = static_cast<int>((u - z) * d.errorScale);
                F[c] = z;
                if (e <= 0)
                    continue;
                const bool right = x < w - 1, down = y < h - 1;
                if (right)
                    Receive(d.work[i + 3 + c], weight(i + 3, c), 7, e);
                if (down) {
                    // Without this test the first column would send its share to the last pixel of
                    // its own row.
                    if (x >= 1)
                        Receive(d.work[i + pitch - 3 + c], weight(i + pitch - 3, c), 3, e);
                    Receive(d.work[i + pitch + c], weight(i + pitch, c), 5, e);
                    if (right)
                        Receive(d.work[i + pitch + 3 + c], weight(i + pitch + 3, c), 1, e);
                }
            }
            if (d.plain) {
                for (int c = 0; c < 3; ++c)
                    d.dest[i + c] = MP_UnitStore(F[c] < 1.0f ? F[c] : 1.0f);
                continue;
            }
            float S[3], D[3];
            // The source pixel is read just before its destination is written, and the weights
            // look only at later pixels; this order lets source and dest be one image.
            MP_UnitLoad(S, d.source + i);
            MP_calcLayerMethodOpacity(D, S, F, d.layertype, d.layeropa);
            for (int c = 0; c < 3; ++c)
                d.dest[i + c] = MP_UnitStore((1.0f - g) * S[c] + g * D[c]);
        }
        // Row 0 always reports, so an image shorter than progressRows reports just once, at
        // progressStart.
        if (y % d.progressRows == 0)
            MP_ReportKernelProgress(static_cast<float>(y) / static_cast<float>(h) * d.progressShare + d.progressStart);
    }
}

SDiffusion DiffusionOf(const MP_OperatorJob& job, const MP_Params* params, unsigned short* work, float levels)
{
    // Leaves errorScale, plain and the progress fields at zero. The caller must set progressRows
    // before Diffuse, which takes a remainder by it.
    SDiffusion d{};
    d.source = job.source;
    d.dest = job.dest;
    d.work = work;
    d.width = job.width;
    d.height = job.height;
    d.levels = levels;
    d.layertype = job.layertype;
    d.layeropa = job.layeropa;
    d.geometryrow = job.geometryrow;
    d.params = params;
    return d;
}

// Stage one fills the first 0.7 of the progress bar; the diffusion continues from there with its
// share of 0.3, so the two must add up to 1.
void ReportStageOne(float fraction, void*)
{
    MP_ReportKernelProgress(fraction * 0.7f);
}

}  // namespace

int MP_calcPixelRemoveArtifacts(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float gamma = (1.0f - MP_SliderValue(params, 0)) * 8.0f + 1.0f;
    // Gives 1 to 9 over the slider; 0.5 gives 5, which means radii 0, 1, 3, 7, 15 and 31.
    const int n = static_cast<int>(8.0f * MP_SliderValue(params, 1) + 1.0f);
    const float levels = MP_RemoveArtifactsLevels(MP_SliderValue(params, 2));
    // Four values per pixel: three for the filtered image, then one for the flatness plane behind
    // it.
    unsigned short* filtered = MP_ScratchImages(width, height, 4);
    if (!filtered)
        return -1;
    unsigned short* flatness = filtered + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    MP_FrameBeginJob(width, height, source, filtered, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = flatness;
    job.kernelsize = n;
    job.exponent = gamma;
    MP_RunFramePasses(MP_MT_RemoveArtifactsFilterTask, params, height, ReportStageOne);

    if (MP_GetCalcAbort() != 1) {
        SDiffusion d = DiffusionOf(job, params, filtered, levels);
        // The job's destination is the filtered scratch image, which now serves as the working
        // image, so the real output has to be put in here.
        d.dest = dest;
        d.errorScale = 128.0f;
        d.progressRows = 1024;
        d.progressShare = 0.3f;
        d.progressStart = 0.7f;
        // Flat areas receive nearly the full error and busy ones less, which confines the
        // dithering mostly to smooth regions.
        Diffuse(d, [&](std::size_t i, int) { return static_cast<int>(flatness[i / 3]); });
    }
    return MP_FrameAbortCode();
}

int MP_calcPixelDitherFS(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float levels = MP_DitherFSLevels(MP_SliderValue(params, 0));
    unsigned short* work = MP_ScratchImages(width, height, 3);
    if (!work)
        return -1;
    MP_FrameBeginJob(width, height, source, dest, params, 1, 2);
    // The errors accumulate in this copy, because the source must keep its values for the weights
    // and the blend.
    MP_MT_CopyRGB48(source, work, width, height);
    const MP_OperatorJob& job = g_OperatorJob;
    SDiffusion d = DiffusionOf(job, params, work, levels);
    d.errorScale = 512.0f;
    // An opacity above 99.9 % counts as full.
    d.plain = job.layertype < 1 && params->p[1][1] * 0.01f > 0.999f && params->geometry_needed == 0;
    d.progressRows = 512;
    d.progressShare = 1.0f;
    d.progressStart = 0.0f;
    // Each channel is weighted by its own source value: a channel at 0 receives nothing and stays
    // 0.
    Diffuse(d, [&](std::size_t i, int c) { return static_cast<int>(source[i + c]); });
    return MP_FrameAbortCode();
}
