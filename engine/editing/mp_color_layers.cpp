#include "engine/editing/mp_color_layers.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr int kSteps = MP_CM_HSV_STEPS;
constexpr size_t kColours = size_t(kSteps) * kSteps * kSteps;

unsigned short g_hsvTable[kColours * 3];
unsigned short g_rgbTable[kColours];
float g_valueTable[65536];
double g_lastEffectsEnd = 0.0;

bool SideFits(int side)
{
    return side > 0 && side < 65536;
}

int ThreadCount()
{
    const int n = MP_GetThreadCount();
    return n < 1 ? 1 : n;
}

// Task t of N takes the rows t, t + N, t + 2N, ...
void RunInterleavedRows(TaskFunc func, void* job, int height)
{
    int tasks = ThreadCount();
    tasks = tasks < height ? tasks : height;
    for (int t = 0; t < tasks; ++t) {
        TaskFuncParams p{};
        p.y0 = 0;
        p.y1 = height;
        p.task_index = t;
        p.task_count = tasks;
        p.job = job;
        MP_MT_RunTask(func, &p);
    }
    MP_MT_WaitForTasks();
}

struct SValueJob
{
    float threshold;
};

void ValueTableTask(TaskFuncParams t)
{
    const float v0 = static_cast<const SValueJob*>(t.job)->threshold;
    const float div = v0 > 0.001f ? v0 : 0.001f;
    for (int i = t.y0; i < t.y1; ++i) {
        const float v = float(i) / 65535.0f;
        const float c = v0 > v ? (v0 - v) / div : 0.0f;
        g_valueTable[i] = 1.0f - c * c * c * c;
    }
}

struct SRGBTableJob
{
    float hueMin, hueMax, satMin, satMax;
    float hueSoft, satSoft, shift;
    int inverted;
};

void RGBTableTask(TaskFuncParams t)
{
    const SRGBTableJob& j = *static_cast<const SRGBTableJob*>(t.job);
    const float hs = j.hueSoft, sm = j.satSoft;
    for (int ri = t.y0; ri < t.y1; ++ri) {
        const size_t first = size_t(ri) * kSteps * kSteps;
        for (size_t e = first; e < first + size_t(kSteps) * kSteps; ++e) {
            const unsigned short* hsv = g_hsvTable + e * 3;
            float h = float(hsv[0]) / 65535.0f + j.shift;
            if (h >= 1.0f)
                h -= 1.0f;
            const float s = float(hsv[1]) / 65535.0f;
            const float vw = g_valueTable[hsv[2]];
            float w;
            if (h < j.hueMin - hs || h > j.hueMax + hs || s < j.satMin - sm || s > j.satMax + sm) {
                w = 0.0f;
            } else if (h >= j.hueMin && h <= j.hueMax && s >= j.satMin && s <= j.satMax) {
                w = vw;
            } else {
                const float ws = s < j.satMin ? 1.0f - (j.satMin - s) / sm : s > j.satMax ? 1.0f - (s - j.satMax) / sm : 0.0f;
                const float wh = h < j.hueMin ? 1.0f - (j.hueMin - h) / hs : h > j.hueMax ? 1.0f - (h - j.hueMax) / hs : 0.0f;
                const float w0 = wh <= 0.0f ? ws : ws <= 0.0f ? wh : (ws < wh ? ws : wh);
                w = w0 * w0 * vw;
            }
            if (j.inverted)
                w = 1.0f - w;
            g_rgbTable[e] = (unsigned short)(int(w * 65535.0f));
        }
    }
}

struct SLayerJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width;
    int height;
    float hueShift, satShift, valShift;
    float kS, kV;
};

inline float Clamp01(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

struct SMaskJob
{
    const unsigned short* image;
    unsigned short* mask;
    int width;
    int height;
    float satMin, satMax, valMin, valMax;
};

void SelectionMaskTask(TaskFuncParams t)
{
    const SMaskJob& j = *static_cast<const SMaskJob*>(t.job);
    for (int y = t.task_index; y < j.height; y += t.task_count) {
        const unsigned short* px = j.image + size_t(y) * size_t(j.width) * 3;
        unsigned short* m = j.mask + size_t(y) * size_t(j.width);
        for (int x = 0; x < j.width; ++x, px += 3)
            m[x] = g_rgbTable[MP_CM_RGBTableIndex(px[0], px[1], px[2])];
    }
}

void PickableMaskTask(TaskFuncParams t)
{
    const SMaskJob& j = *static_cast<const SMaskJob*>(t.job);
    for (int y = t.task_index; y < j.height; y += t.task_count) {
        const unsigned short* px = j.image + size_t(y) * size_t(j.width) * 3;
        unsigned short* m = j.mask + size_t(y) * size_t(j.width);
        for (int x = 0; x < j.width; ++x, px += 3) {
            int hi = px[0], lo = px[0];
            for (int c = 1; c < 3; ++c) {
                hi = px[c] > hi ? px[c] : hi;
                lo = px[c] < lo ? px[c] : lo;
            }
            const float v = float(hi) / 65535.0f;
            const float c = float(hi - lo) / 65535.0f;
            const float s = v == 0.0f ? 0.0f : (c > 0.0f ? c : 0.001f) / v;
            const bool pickable = s >= j.satMin && s <= j.satMax && v >= j.valMin && v <= j.valMax;
            m[x] = pickable ? 0 : 65535;
        }
    }
}

}  // namespace

namespace {

void FillHSVTable()
{
    const float step = 1.0f / 127.0f;
    unsigned short* out = g_hsvTable;
    for (int ri = 0; ri < kSteps; ++ri)
        for (int gi = 0; gi < kSteps; ++gi)
            for (int bi = 0; bi < kSteps; ++bi, out += 3) {
                float h, s, v;
                MP_RGBtoHSV(float(ri) * step, float(gi) * step, float(bi) * step, &h, &s, &v);
                out[0] = (unsigned short)(int(h * 65535.0f));
                out[1] = (unsigned short)(int(s * 65535.0f));
                out[2] = (unsigned short)(int(v * 65535.0f));
            }
}

std::once_flag s_hsvTableBuilt;

}  // namespace

// The table depends on nothing but the grid: it is filled once, on first use,
// so a process that never builds a colour range does not pay for it.
void MP_CM_CreateHSVTable()
{
    std::call_once(s_hsvTableBuilt, FillHSVTable);
}

const unsigned short* MP_CM_GetHSVTable()
{
    MP_CM_CreateHSVTable();
    return g_hsvTable;
}

void MP_CM_CreateValueTable(float valueThreshold)
{
    SValueJob job{valueThreshold};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(ValueTableTask, &tmpl, 65536, ThreadCount());
}

const float* MP_CM_GetValueTable()
{
    return g_valueTable;
}

void MP_CM_CreateRGBTable(float hueMin, float hueMax, float satMin, float satMax, float valueThreshold,
                          float softness, int inverted)
{
    (void)valueThreshold;  // the value table holds it
    MP_CM_CreateHSVTable();
    SRGBTableJob job{};
    job.satSoft = softness * 0.5f;
    job.hueSoft = job.satSoft / 6.2831855f;
    const float hs = job.hueSoft;
    // A range through red, or one whose soft band crosses 0 or 1, is moved
    // into an ordinary interval; every table hue moves with it.
    float shift = 0.0f;
    if (hueMin > hueMax || hueMax + hs >= 1.0f) {
        shift = hs + 1.0f - hueMin;
        hueMax += shift;
        if (hueMax >= 1.0f)
            hueMax -= 1.0f;
        hueMin = hs;
    } else if (hueMin - hs < 0.0f) {
        shift = hs - hueMin;
        hueMax += shift;
        if (hueMax >= 1.0f)
            hueMax -= 1.0f;
        hueMin = hs;
    }
    job.hueMin = hueMin;
    job.hueMax = hueMax;
    job.satMin = satMin;
    job.satMax = satMax;
    job.shift = shift;
    job.inverted = inverted;
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(RGBTableTask, &tmpl, kSteps, ThreadCount());
}

const unsigned short* MP_CM_GetRGBTable()
{
    return g_rgbTable;
}

void MP_CM_CalcCMLayer(TaskFuncParams t)
{
    const SLayerJob& j = *static_cast<const SLayerJob*>(t.job);
    for (int y = t.task_index; y < j.height; y += t.task_count) {
        const size_t row = size_t(y) * size_t(j.width) * 3;
        const unsigned short* in = j.src + row;
        unsigned short* out = j.dst + row;
        for (int x = 0; x < j.width; ++x, in += 3, out += 3) {
            const unsigned short r = in[0], g = in[1], b = in[2];
            const float weight = float(g_rgbTable[MP_CM_RGBTableIndex(r, g, b)]) / 65535.0f;
            if (!(weight > 0.0f)) {
                if (out != in) {
                    out[0] = r;
                    out[1] = g;
                    out[2] = b;
                }
                continue;
            }
            const float c[3] = {float(r) * MP_INV65535, float(g) * MP_INV65535, float(b) * MP_INV65535};
            float h, s, v;
            MP_RGBtoHSV(c[0], c[1], c[2], &h, &s, &v);
            h += j.hueShift;
            if (h < 0.0f)
                h += 1.0f;
            if (h >= 1.0f)
                h -= 1.0f;
            s = Clamp01((s + j.satShift - 0.5f) * j.kS + 0.5f);
            v = Clamp01(v + j.valShift);
            float n[3];
            MP_HSVtoRGB(h, s, v, &n[0], &n[1], &n[2]);
            for (int k = 0; k < 3; ++k) {
                const float mixed = ((n[k] - 0.5f) * j.kV + 0.5f) * weight + (1.0f - weight) * c[k];
                out[k] = (unsigned short)(int(65535.0f * Clamp01(mixed)));
            }
        }
    }
}

int MP_UI_CalcCMEffects(SCMEffectsParams* params)
{
    const bool verbose = MP_GetDebugOutput() != 0;
    const double start = MP_GetTimestamp();
    if (verbose) {
        std::printf("---------------------------------------------------\r\n");
        std::printf("%6.2f ms - Time since last MP_UI_CalcCMEffects\r\n",
                    g_lastEffectsEnd > 0.0 ? MP_GetElapsedMs(g_lastEffectsEnd) : 0.0);
    }
    if (!params || !params->pSrc || !params->pDst)
        return -2;
    const int w = params->iWidth, h = params->iHeight;
    if (!SideFits(w) || !SideFits(h))
        return -7;
    bool any = false;
    for (int i = 0; i < 10; ++i) {
        if (!params->aiActive[i])
            continue;
        double stamp = MP_GetTimestamp();
        const float hueMin = params->afSrcHueMin[i], hueMax = params->afSrcHueMax[i];
        const float satMin = params->afSrcSatMin[i], satMax = params->afSrcSatMax[i];
        MP_CM_CreateValueTable(params->afSrcVal[i]);
        MP_CM_CreateRGBTable(hueMin, hueMax, satMin, satMax, params->afSrcVal[i], params->afSrcSoftness[i],
                             params->aiInverted[i]);
        if (verbose)
            std::printf(" Layer % 2d: %6.2f ms - MP_CM_CreateRGBTable \r\n", i, MP_GetElapsedMs(stamp));
        stamp = MP_GetTimestamp();
        const float centre =
            hueMin > hueMax ? std::fmod((hueMax + 1.0f + hueMin) * 0.5f, 1.0f) : (hueMin + hueMax) * 0.5f;
        SLayerJob job{};
        job.src = any ? params->pDst : params->pSrc;
        job.dst = params->pDst;
        job.width = w;
        job.height = h;
        job.hueShift = params->afDstHue[i] - centre;
        job.satShift = (params->afDstSat[i] - (satMin + satMax) * 0.5f) * ((satMax - satMin) * 0.5f + 1.0f);
        job.valShift = params->afDstVal[i] - params->afSrcVal[i];
        job.kS = params->afDstSatContrast[i] * 2.0f;
        if (job.kS < 1.0f)
            job.kS = std::sqrt(job.kS);
        job.kV = params->afDstValContrast[i] * 1.9f + 0.05f;
        if (job.kV < 1.0f)
            job.kV = std::sqrt(job.kV);
        RunInterleavedRows(MP_CM_CalcCMLayer, &job, h);
        any = true;
        if (verbose)
            std::printf(" Layer % 2d: %6.2f ms - MP_CM_CalcCMLayer \r\n", i, MP_GetElapsedMs(stamp));
    }
    if (!any && params->pSrc != params->pDst)
        std::memmove(params->pDst, params->pSrc, size_t(w) * size_t(h) * 3 * sizeof(unsigned short));
    if (verbose)
        std::printf("%6.2f ms - MP_UI_CalcCMEffects Full \r\n", MP_GetElapsedMs(start));
    g_lastEffectsEnd = MP_GetTimestamp();
    return 0;
}

int MP_CM_CreateGrey16MaskBySelection(float hueMin, float hueMax, float satMin, float satMax, float valueThreshold,
                                      float softness, int inverted, const unsigned short* image, unsigned short* mask,
                                      int width, int height)
{
    if (!image || !mask)
        return -2;
    if (!SideFits(width) || !SideFits(height))
        return -7;
    const double stamp = MP_GetTimestamp();
    MP_CM_CreateValueTable(valueThreshold);
    MP_CM_CreateRGBTable(hueMin, hueMax, satMin, satMax, valueThreshold, softness, inverted);
    SMaskJob job{image, mask, width, height, 0.0f, 0.0f, 0.0f, 0.0f};
    RunInterleavedRows(SelectionMaskTask, &job, height);
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - MP_CM_CreateGrey16MaskBySelection \r\n", MP_GetElapsedMs(stamp));
    return 0;
}

int MP_CM_CreateGrey16MaskByPickablilty(float satMin, float satMax, float valMin, float valMax,
                                        const unsigned short* image, unsigned short* mask, int width, int height)
{
    if (!image || !mask)
        return -2;
    if (!SideFits(width) || !SideFits(height))
        return -7;
    const double stamp = MP_GetTimestamp();
    SMaskJob job{image, mask, width, height, satMin, satMax, valMin, valMax};
    RunInterleavedRows(PickableMaskTask, &job, height);
    if (MP_GetDebugOutput())
        std::printf(" %6.2f ms - MP_CM_CreateGrey16MaskByPickablilty \r\n", MP_GetElapsedMs(stamp));
    return 0;
}

float MP_CM_CalcColorSelectionWeight(float red, float green, float blue, float hueMin, float hueMax, float satMin,
                                     float satMax, float valueThreshold, float softness, int inverted, int print)
{
    float h, s, v;
    MP_RGBtoHSV(red, green, blue, &h, &s, &v);
    if (print && MP_GetDebugOutput()) {
        std::printf("-------------------------------------------------------------------- \r\n");
        std::printf("In -> h:(%f,%f), s:(%f,%f), v:%f - sm:%f \r\n", hueMin, hueMax, satMin, satMax, v, softness);
        std::printf("   -> rgb(%f,%f,%f) -> hsv(%f,%f,%f) \r\n", red, green, blue, h, s, v);
    }
    if (hueMin > hueMax) {
        h = h + 1.0f - hueMin;
        if (h >= 1.0f)
            h -= 1.0f;
        hueMax += 1.0f - hueMin;
        hueMin = 0.0f;
    }
    float w = 0.0f;
    if (h >= hueMin && h <= hueMax && s >= satMin && s <= satMax) {
        w = 1.0f;
    } else if (softness > 0.0f) {
        const float sm = softness * 0.5f, hs = sm / 6.2831855f;
        if (h > hueMax + hs)
            h -= 1.0f;
        if (h < hueMin - hs)
            h += 1.0f;
        if (hueMin - hs < h && h < hueMax + hs && satMin - sm < s && s < satMax + sm) {
            const float ws = s < satMin ? 1.0f - (satMin - s) / sm : s > satMax ? 1.0f - (s - satMax) / sm : 0.0f;
            const float wh = h < hueMin ? 1.0f - (hueMin - h) / hs : h > hueMax ? 1.0f - (h - hueMax) / hs : 0.0f;
            const float w0 = wh <= 0.0f ? ws : ws <= 0.0f ? wh : (ws < wh ? ws : wh);
            w = w0 * w0;
            if (w <= 0.0f)
                w = 0.0f;
        }
    }
    if (w > 0.0f && valueThreshold > v) {
        const float c = (valueThreshold - v) / (valueThreshold > 0.001f ? valueThreshold : 0.001f);
        w *= 1.0f - c * c * c * c;
    }
    return inverted ? 1.0f - w : w;
}
