/*
 * Changes the exposure of a 16-bit three-channel image with a power curve and finds the curve that
 * brings its mean luminance to a target. MP_MatchExposureLuminance shrinks the preview, lets
 * MP_SearchExposureGamma try curves on that small copy, and applies the chosen one to the full
 * image and the preview in place. Search and application share CurveExponent and CurveEntry, so a
 * trial shows the same tone values that the final step produces.
 */
#include "engine/fusion/mp_exposure_match.h"

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/operators/mp_params.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

struct GammaJob
{
    const uint16_t* src;
    uint16_t* dst;
    const uint16_t* table;
    int w;
};

// One table serves all three channels. Each output value depends only on the input value at the
// same position, so src and dst may be the same buffer.
void GammaTask(TaskFuncParams t)
{
    const GammaJob& j = *static_cast<const GammaJob*>(t.job);
    const size_t begin = size_t(t.y0) * size_t(j.w) * 3, end = size_t(t.y1) * size_t(j.w) * 3;
    for (size_t i = begin; i < end; ++i)
        j.dst[i] = j.table[j.src[i]];
}

// ApplyExposureGamma with a = 0.5 and b = u, in place.
int ApplyU(int w, int h, uint16_t* image, float u)
{
    // Zeroed so that the parameters not set here have a defined value.
    MP_Params* p = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
    if (!p)
        return MP_OUTOFMEMORY;
    p->p[0][0] = 0.5f;
    p->p[1][0] = u;
    const int rc = MP_ApplyExposureGamma(w, h, image, image, p);
    std::free(p);
    return rc;
}

// Exponent of the curve from a to b.
float CurveExponent(float a, float b)
{
    // Equal a and b give exponent 1, an unchanged image. From a = 0.5 the divisor is 1: b = 1
    // gives about 0.41 and brightens, b = 0 gives about 1.69 and darkens.
    return MP_Pow(1.5f - b, 1.3f) / MP_Pow(1.5f - a, 1.3f);
}

// Entry i of the curve of exponent e.
inline uint16_t CurveEntry(int i, float e)
{
    return uint16_t(MP_Pow(float(i) / 65535.0f, e) * 65535.0f);
}

} // namespace

int MP_ApplyExposureGamma(int width, int height, const uint16_t* src, uint16_t* dst,
                          const MP_Params* params)
{
    if (!src || !dst || !params)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const float e = CurveExponent(params->p[0][0], params->p[1][0]);
    // Written as a negation so that NaN is caught too. An a of 1.5, for instance, divides by zero;
    // the call then succeeds without writing dst.
    if (!(e > 0.0f) || !std::isfinite(e))
        return MP_SUCCESS;
    uint16_t* table = static_cast<uint16_t*>(std::malloc(65536 * sizeof(uint16_t)));
    if (!table)
        return MP_OUTOFMEMORY;
    for (int i = 0; i < 65536; ++i)
        table[i] = CurveEntry(i, e);
    GammaJob job{src, dst, table, width};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(GammaTask, &tmpl, height);
    std::free(table);
    return MP_SUCCESS;
}

// Halving search for the u whose curve brings the mean closest to the target. It returns 0.5,
// meaning no change, if the start is close enough or no trial improves on it; trials receives the
// number of curves tried.
float MP_SearchExposureGamma(int width, int height, const uint16_t* reduced, float current,
                             float target, float* trialU, int* trials)
{
    int count = 0;
    float bestU = 0.5f, bestMean = current;
    float error = std::fabs(current - target);
    const size_t values = size_t(width) * size_t(height) * 3;
    // The trial image, the curve's table and the values the image holds: each
    // trial works out its curve at those values only.
    uint16_t* trial = nullptr;
    uint16_t* table = nullptr;
    uint16_t* present = nullptr;
    int distinct = 0;
    if (error > 0.0001f) {
        trial = static_cast<uint16_t*>(std::malloc(values * sizeof(uint16_t)));
        table = static_cast<uint16_t*>(std::calloc(65536, sizeof(uint16_t)));
        present = static_cast<uint16_t*>(std::malloc(65536 * sizeof(uint16_t)));
        if (!trial || !table || !present) {
            std::free(trial);
            std::free(table);
            std::free(present);
            // A count of -1 marks lack of memory, since the returned 0.5 is also a regular result.
            if (trials)
                *trials = -1;
            return 0.5f;
        }
        // The table first serves as a set of flags for the values that occur. Once they are listed
        // in present, the trials overwrite just those entries, and no others are ever looked up.
        for (size_t i = 0; i < values; ++i)
            table[reduced[i]] = 1;
        for (int v = 0; v < 65536; ++v)
            if (table[v])
                present[distinct++] = uint16_t(v);
    }
    const bool brighter = target > current;
    // k counts in 1/1024 away from 0.5, so the first trial is u = 1 or u = 0. The later steps 256,
    // 128, ... 1 keep k within 1..1023 and u below 1.5, and limit the search to ten trials.
    int k = 512, step = 512;
    while (error > 0.0001f) {
        const float u = brighter ? 0.5f + float(k) / 1024.0f : 0.5f - float(k) / 1024.0f;
        // The curve from 0.5 to u, as MP_ApplyExposureGamma draws it.
        const float e = CurveExponent(0.5f, u);
        if (e > 0.0f && std::isfinite(e)) {
            for (int j = 0; j < distinct; ++j)
                table[present[j]] = CurveEntry(present[j], e);
            for (size_t i = 0; i < values; ++i)
                trial[i] = table[reduced[i]];
        } else {
            std::memcpy(trial, reduced, values * sizeof(uint16_t));
        }
        const float mean = MP_CalcMeanLuminance(float(width), float(height), trial);
        error = std::fabs(mean - target);
        if (trialU && count < 10)
            trialU[count] = u;
        ++count;
        // The last trial need not be the closest, so the best one is remembered; on a tie the
        // earlier one stays.
        if (std::fabs(bestMean - target) > error) {
            bestU = u;
            bestMean = mean;
        }
        step = (step == 1 || step == -1) ? 0 : step / 2;
        // The sign tells whether the mean must fall or rise. When brightening, a first mean above
        // the target gives step -256, so k = 256 and u = 0.75. When darkening, a larger k lowers
        // the mean, hence the subtraction in the next line.
        step = mean >= target ? -std::abs(step) : std::abs(step);
        k = current > target ? k - step : k + step;
        if (step == 0)
            break;
    }
    std::free(trial);
    std::free(table);
    std::free(present);
    if (trials)
        *trials = count;
    return bestU;
}

int MP_MatchExposureLuminance(int fullWidth, int fullHeight, int previewWidth, int previewHeight,
                              float current, float target, uint16_t* full, uint16_t* preview)
{
    if (!full || !preview)
        return MP_ZEROPOINTER;
    if (fullWidth <= 0 || fullHeight <= 0 || previewWidth <= 0 || previewHeight <= 0)
        return MP_BADSIZE;
    // A quarter of the preview in each direction makes trials about sixteen times cheaper; tiny
    // previews still get 2 x 2 pixels. The 6 in the allocation is three channels of two bytes.
    const int sw = previewWidth / 4 > 2 ? previewWidth / 4 : 2;
    const int sh = previewHeight / 4 > 2 ? previewHeight / 4 : 2;
    uint16_t* reduced = static_cast<uint16_t*>(std::malloc(size_t(sw) * size_t(sh) * 6));
    if (!reduced)
        return MP_OUTOFMEMORY;
    const float pw = float(previewWidth), ph = float(previewHeight);
    MP_ResampleRegion(float(sw), float(sh), float(sw), pw, ph, 0.0f, 0.0f, pw, ph, preview, reduced);
    int trials = 0;
    const float u = MP_SearchExposureGamma(sw, sh, reduced, current, target, nullptr, &trials);
    std::free(reduced);
    if (trials < 0)
        return MP_OUTOFMEMORY;
    // The exact comparison works because 0.5 is returned as the untouched start value, and no
    // trial can produce it since k is at least 1.
    if (u != 0.5f) {
        if (ApplyU(fullWidth, fullHeight, full, u) != MP_SUCCESS)
            return MP_OUTOFMEMORY;
        if (ApplyU(previewWidth, previewHeight, preview, u) != MP_SUCCESS)
            return MP_OUTOFMEMORY;
    }
    return MP_SUCCESS;
}
