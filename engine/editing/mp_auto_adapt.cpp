/*
 * Spreads the change that painting made to an RGB48 image into its surroundings.
 * MP_PrepareSPAutoAdapt has to copy the unpainted image into the first buffer before the layers
 * run; MP_RunSPAutoAdapt then sends the painted result through MP_CalcAutoAdaptToImage once per
 * outer pass. The first pass turns that copy into a difference which later passes reuse, while the
 * second buffer holds its blurred version and the third is scratch space for the blur. Settings
 * and buffers are globals guarded by the operator lock, which nested calls here take again.
 */
#include "engine/editing/mp_auto_adapt.h"

#include "engine/imaging/mp_blur.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

SAutoAdaptParams g_AutoAdaptParams = {};
unsigned char* g_AutoAdaptBuffers[3] = {nullptr, nullptr, nullptr};
// Bytes held by each of the three buffers, not their sum.
std::uint64_t g_AutoAdaptSize = 0;

struct SAdaptDiffJob
{
    const unsigned short* image;
    unsigned short* diff;  // holds the copy before, becomes the difference
    size_t width;
};

void AdaptDiffRows(TaskFuncParams t)
{
    const SAdaptDiffJob& job = *static_cast<const SAdaptDiffJob*>(t.job);
    const size_t first = size_t(t.y0) * job.width * 3, end = size_t(t.y1) * job.width * 3;
    for (size_t i = first; i < end; ++i) {
        // The difference spans -65535..65535, so it is halved to fit 16 bits around 32768: 10000
        // before and 20000 after give 5000 + 32768 = 37768. AdaptApplyRows doubles it again.
        const int change = int(job.image[i]) - int(job.diff[i]);
        job.diff[i] = (unsigned short)((change >> 1) + 32768);
    }
}

struct SAdaptApplyJob
{
    unsigned short* image;
    const unsigned short* change;  // blurred difference
    size_t width;
    float f;  // step strength
    float colour;
    float shadows, midtones, highlights;
};

// Moves from L towards G by the share w + (1 - w) * p. With w = 0 and p = 0.25 a quarter of the
// change remains; with p = 1 all of it does.
inline int AdaptBlend(int L, int G, float w, float p)
{
    return int(((1.0f - w) * float(L) + w * float(G)) * (1.0f - p) + float(G) * p);
}

void AdaptApplyRows(TaskFuncParams t)
{
    const SAdaptApplyJob& job = *static_cast<const SAdaptApplyJob*>(t.job);
    const float C = job.colour, f = job.f;
    const size_t first = size_t(t.y0) * job.width, end = size_t(t.y1) * job.width;
    for (size_t p = first; p < end; ++p) {
        unsigned short* px = job.image + p * 3;
        const unsigned short* ch = job.change + p * 3;
        int D[3] = {ch[0], ch[1], ch[2]};
        // A negative colour scales the saturation of the change by 1 + C, so -1 leaves it grey.
        if (C < 0.0f) {
            float h, s, l, r, g, b;
            MP_RGBtoHSL(float(D[0]) / 65535.0f, float(D[1]) / 65535.0f, float(D[2]) / 65535.0f, &h, &s, &l);
            MP_HSLtoRGB(h, s * (1.0f + C), l, &r, &g, &b);
            D[0] = int(65535.0f * r);
            D[1] = int(65535.0f * g);
            D[2] = int(65535.0f * b);
        } else if (C > 0.0f) {
            // A positive colour pushes each channel away from the mean: mean 33000, channel 34000
            // and C = 0.5 give 34500. Results may leave the 16-bit range, hence the int array and
            // the clamp at the end.
            const float mu = float(D[0] + D[1] + D[2]) * 0.3333333f;
            for (int& v : D)
                v = int((float(v) - mu) * C + float(v));
        }
        const int L[3] = {px[0], px[1], px[2]};
        int G[3];
        for (int n = 0; n < 3; ++n) {
            const int u = D[n] - 32768;
            float v = 1.0f;
            // Only a change that leads away from mid-grey is damped, the more so the closer the
            // pixel or the change is to its limit; one towards mid-grey keeps full weight.
            if ((L[n] >= 32768 && u >= 0) || (L[n] < 32768 && u <= 0)) {
                const float e = float(std::max(std::abs(L[n] - 32768), std::abs(u))) / 32767.0f;
                // A black pixel is 32768 from mid-grey: no negative weight.
                v = std::max(0.0f, 1.0f - e * e);
            }
            // Equals L + 2u * v * f. For L = 49152, u = 8192 and f = 0.1, e is about 0.5 and v
            // about 0.75, so the result is 50380.
            G[n] = int(float(L[n] + 2 * u) * v * f + (1.0f - v * f) * float(L[n]));
        }
        // Brightness from 0 to 1, taken from the pixel before this step. The three protections
        // below run in turn on G, so their reductions multiply.
        const float Y = float(L[0] + L[1] + L[2]) / 65535.0f * 0.3333333f;
        if (job.shadows < 1.0f) {
            const float w = std::clamp(2.0f * Y, 0.0f, 1.0f);
            for (int n = 0; n < 3; ++n)
                G[n] = AdaptBlend(L[n], G[n], w, job.shadows);
        }
        if (job.midtones < 1.0f) {
            // 0 at mid brightness, 1 at black and at white.
            const float w = 2.0f * std::fabs(0.5f - Y);
            for (int n = 0; n < 3; ++n)
                G[n] = AdaptBlend(L[n], G[n], w, job.midtones);
        }
        if (job.highlights < 1.0f) {
            // Stays 1 up to Y = 0.5, then falls to 0 at white.
            const float w = 1.0f - std::clamp(2.0f * Y - 1.0f, 0.0f, 1.0f);
            for (int n = 0; n < 3; ++n)
                G[n] = AdaptBlend(L[n], G[n], w, job.highlights);
        }
        for (int n = 0; n < 3; ++n)
            px[n] = (unsigned short)std::clamp(G[n], 0, 65535);
    }
}

int AdaptBands()
{
    return std::max(1, MP_GetThreadCount());
}

} // namespace

bool MP_SPFitsAvailableMemory(std::uint64_t bytes)
{
    std::uint64_t available = 0;
    if (!MP_ReadSystemMemoryBytes(nullptr, &available))
        return true;
    return bytes <= available;
}

void MP_UI_SetAutoAdaptParams(int enabled, int outerPasses, int innerPasses, float strength, float softness,
                              float colour, float shadows, float midtones, float highlights)
{
    MP_OperatorLock lock;
    g_AutoAdaptParams = {enabled, outerPasses, innerPasses, strength, softness, colour, shadows, midtones, highlights};
}

SAutoAdaptParams MP_GetAutoAdaptParams()
{
    MP_OperatorLock lock;
    return g_AutoAdaptParams;
}

void MP_FreeAutoAdaptBuffer()
{
    MP_OperatorLock lock;
    for (unsigned char*& b : g_AutoAdaptBuffers) {
        MP_Free(b);
        b = nullptr;
    }
    g_AutoAdaptSize = 0;
}

void MP_ClearAutoAdaptBuffer()
{
    if (!MP_GetLivePreviewMode())
        MP_FreeAutoAdaptBuffer();
}

int MP_UpdateAutoAdaptBuffer(std::uint64_t size)
{
    MP_OperatorLock lock;
    // Larger buffers are kept for a smaller image, so the recorded size can exceed what the image
    // needs.
    if (g_AutoAdaptSize >= size && (size == 0 || g_AutoAdaptBuffers[0]))
        return MP_SUCCESS;
    MP_FreeAutoAdaptBuffer();
    if (size == 0)
        return MP_SUCCESS;
    // The division test comes first so that 3 * size cannot wrap to a small number. The old
    // buffers are already freed here, so room for both sets is not needed.
    if (size > UINT64_MAX / 3 || !MP_SPFitsAvailableMemory(3 * size))
        return MP_OUTOFMEMORY;
    for (unsigned char*& b : g_AutoAdaptBuffers) {
        b = static_cast<unsigned char*>(MP_Alloc(size));
        if (!b) {
            // All or none: a size recorded for a missing buffer would keep the
            // adaptation off until the next reset.
            MP_FreeAutoAdaptBuffer();
            return MP_OUTOFMEMORY;
        }
    }
    g_AutoAdaptSize = size;
    return MP_SUCCESS;
}

// The lock ends with the call, so the pointer holds only until the buffers are next freed or
// replaced.
unsigned char* MP_GetAutoAdaptBuffer(int index)
{
    MP_OperatorLock lock;
    return index >= 0 && index < 3 ? g_AutoAdaptBuffers[index] : nullptr;
}

std::uint64_t MP_GetAutoAdaptBufferSize()
{
    MP_OperatorLock lock;
    return g_AutoAdaptSize;
}

void MP_CalcAutoAdaptToImage(unsigned short* image, unsigned short* b1, unsigned short* b2, unsigned short* b3,
                             int width, int height, float strength, int innerPasses, int radiusPercent,
                             float colour, float shadows, float midtones, float highlights, bool first, bool last)
{
    MP_OperatorLock lock;
    if (!image || !b1 || !b2 || !b3 || width <= 0 || height <= 0)
        return;
    const size_t W = size_t(width), H = size_t(height);
    if (first) {
        SAdaptDiffJob job{image, b1, W};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(AdaptDiffRows, &tmpl, height, AdaptBands());
    }
    // b1 stays unblurred so that every outer pass starts from the same difference; the inner
    // passes blur b2 cumulatively.
    std::memcpy(b2, b1, W * H * 6);
    const long long d = (long long)radiusPercent * std::min(width, height);
    const int n = std::max(innerPasses, 0);
    SAdaptApplyJob apply{image, b2, W, n > 0 ? strength / float(n) : 0.0f, colour, shadows, midtones, highlights};
    for (int i = 1; i <= n; ++i) {
        // The radius grows evenly: 1000 x 800 pixels at 50 per cent with 4 inner passes give 100,
        // 200, 300 and 400.
        const long long radius = (i * d / n) / 100;
        const int r = int(std::clamp<long long>(radius, 0, INT32_MAX));
        MP_MT_BlurRGB48BufferWithTemp(r, 1, width, height, b2, b2, 6, 6, b3);
        TaskFuncParams tmpl{};
        tmpl.job = &apply;
        MP_MT_RunBands(AdaptApplyRows, &tmpl, height, AdaptBands());
    }
    // This frees the engine's own buffers, so a caller that passed them in must not use b1 to b3
    // after the last pass.
    if (last && !MP_GetLivePreviewMode())
        MP_FreeAutoAdaptBuffer();
}

int MP_CalcAutoAdaptRadiusPercent(int pass, float softness)
{
    const float p = 100.0f * softness;
    // A negative or NaN softness gives 0, and the cap keeps the conversion to int in range.
    const int r = p > 0.0f ? (p < 1.0e6f ? int(p) : 1000000) : 0;
    if (pass <= 0)
        return r / 2;
    if (pass == 1)
        return r;
    // Softness 0.5 gives 25, 50 and then 75 per cent for every later pass.
    return (100 + r) / 2;
}

bool MP_SPAutoAdaptRuns(int activeLayers)
{
    MP_OperatorLock lock;
    const SAutoAdaptParams& p = g_AutoAdaptParams;
    return p.enabled > 0 && p.outerPasses > 0 && p.innerPasses > 0 && activeLayers > 0;
}

int MP_PrepareSPAutoAdapt(const unsigned short* source, int width, int height)
{
    MP_OperatorLock lock;
    if (!source || width <= 0 || height <= 0)
        return MP_ZEROPOINTER;
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 6;
    if (MP_UpdateAutoAdaptBuffer(bytes) != MP_SUCCESS || !g_AutoAdaptBuffers[0])
        return MP_OUTOFMEMORY;
    std::memcpy(g_AutoAdaptBuffers[0], source, size_t(bytes));
    return MP_SUCCESS;
}

int MP_RunSPAutoAdapt(unsigned short* result, int width, int height)
{
    MP_OperatorLock lock;
    const SAutoAdaptParams p = g_AutoAdaptParams;
    if (!g_AutoAdaptBuffers[0] || !g_AutoAdaptBuffers[1] || !g_AutoAdaptBuffers[2] ||
        g_AutoAdaptSize < std::uint64_t(width) * std::uint64_t(height) * 6)
        return MP_OUTOFMEMORY;
    const int outer = p.outerPasses;
    // Divides the strength among the passes: softness 0 divides by the full pass count, softness 1
    // only by its 0.15th power, about 1.23 for 4 passes.
    const float V = std::pow(float(outer), 1.0f - 0.85f * p.softness);
    for (int j = 0; j < outer; ++j) {
        // The last pass may free the buffers: take them afresh each pass.
        auto* b1 = reinterpret_cast<unsigned short*>(g_AutoAdaptBuffers[0]);
        auto* b2 = reinterpret_cast<unsigned short*>(g_AutoAdaptBuffers[1]);
        auto* b3 = reinterpret_cast<unsigned short*>(g_AutoAdaptBuffers[2]);
        // Only pass 0 may build the difference, since a second conversion would take the
        // difference for the unpainted image.
        MP_CalcAutoAdaptToImage(result, b1, b2, b3, width, height, p.strength / V, p.innerPasses,
                                MP_CalcAutoAdaptRadiusPercent(j, p.softness), p.colour, p.shadows, p.midtones,
                                p.highlights, j == 0, j == outer - 1);
    }
    return MP_SUCCESS;
}
