/*
 * Answers questions about a kernel from its name by searching the whole kernel table, trait-only
 * records included. Two kinds of search are used. Membership flags and the inactive test are met
 * as soon as one matching record meets them, while values such as radius, spline row or importance
 * come from a single record picked by LookupLast. The CPU-only answer also depends on speed flags
 * that can change at run time and are shared by all threads. The pack count builds on the radius
 * and on settings in the parameter record.
 */
#include "pipeline/mp_kernel_traits.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_kernel_table.h"

namespace {

// The position of a key is the index that a record's speedFlag and g_speedFlags use, so reordering
// the keys would tie records to the wrong flags.
const char* const kSpeedKeys[MP_KERNEL_SPEED_FLAG_COUNT] = {
    "forceCPU_MP_loaded",
    "forceCPU_MP_calcPixelReExposePicture",
    "forceCPU_MP_calcPixelSyntheticExposePicture",
    "forceCPU_MP_calcPixelColorIntensity",
    "forceCPU_MP_calcPixelDeNoiseMedian",
    "forceCPU_MP_calcPixelSharpen",
    "forceCPU_MP_calcPixelColorSpaceConversion",
    "forceCPU_MP_calcPixelDeNoiseLumHD",
    "forceCPU_MP_calcPixelHDLumSharpen",
    "forceCPU_MP_calcPixelHDRlumentropy",
    "forceCPU_MP_calcPixelHDRlumrgb",
    "forceCPU_MP_calcPixelHDRlinear",
    "forceCPU_MP_calcPixelHDRloglinear",
    "forceCPU_MP_calcPixelHDRquadriclinear",
    "forceCPU_MP_calcPixelHDRsatlig",
};

// Static storage starts at zero, so a record that follows a flag is not CPU-only until the flag is
// set.
std::atomic<uint32_t> g_speedFlags[MP_KERNEL_SPEED_FLAG_COUNT];

// Table position of record i: its dispatcher row, doubled so that a record
// can be placed between two others.
int DispatcherPosition(int i) { return 2 * i; }

// Value of the last matching record, by position, that carries the field
// (has(rec)); a record whose name equals the given name counts after all
// others, so a full name that begins another record's name still gets its own
// row.
template <class T, class Has, class Get, class Pos = int (*)(int)>
T LookupLast(const char* name, T fallback, Has has, Get get, Pos position = DispatcherPosition)
{
    if (!name)
        return fallback;
    const int n = int(std::strlen(name));
    T result = fallback;
    bool exact = false;
    int last = -1;
    for (int i = 0; i < g_MP_KernelTableSize; ++i)
    {
        const MP_KernelRecord& rec = g_MP_KernelTable[i];
        // Records lacking the field are passed over before they can count, so a later match
        // without a value does not hide an earlier one that has it. An empty name matches every
        // record and gets the last one carrying the field.
        if (!has(rec) || !MP_KernelNameMatches(name, n, rec.name))
            continue;
        // The match proves that the record's name has at least n bytes, so index n is at most its
        // terminator.
        if (rec.name[n] == '\0')
        {
            result = get(rec);
            exact = true;
        }
        else if (!exact && position(i) > last)
        {
            // Reached only while no exact match has been found; last starts at -1 so that position
            // 0 can win.
            result = get(rec);
            last = position(i);
        }
    }
    return result;
}

int RecordIndex(const char* name)
{
    const MP_KernelRecord* rec = MP_FindKernelRecord(name);
    return rec ? int(rec - g_MP_KernelTable) : -1;
}

// Shape rows: "MP_calcPixelNeonLights" stands before "MP_calcPixelNeonLight",
// so that a shortened name matching both gets the shorter name's row.
int ShapePosition(int i)
{
    static const int lights = RecordIndex("MP_calcPixelNeonLights");
    static const int light = RecordIndex("MP_calcPixelNeonLight");
    // Doubled positions leave odd numbers free. With the shorter name at row 40 (position 80), the
    // longer one gets 79, after row 39 at 78, and so loses wherever it stands in the table.
    return i == lights && light >= 0 ? 2 * light - 1 : 2 * i;
}

// 1 when any matching record has one of the flags.
int AnyFlag(const char* name, uint16_t flags)
{
    if (!name)
        return 0;
    const int n = int(std::strlen(name));
    // An exact name has no precedence here: a full name that also begins another record's name
    // collects that record's flags as well.
    for (int i = 0; i < g_MP_KernelTableSize; ++i)
        if ((g_MP_KernelTable[i].flags & flags) && MP_KernelNameMatches(name, n, g_MP_KernelTable[i].name))
            return 1;
    return 0;
}

// Truncation toward zero that stays defined for NaN and out-of-range values.
int TruncToInt(float v)
{
    if (!(v == v))
        return 0;
    // 2147483520 is the largest float below 2^31; the next float no longer fits an int, and
    // converting it would be undefined.
    if (v >= 2147483520.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return int(v);
}

// Negative values count as zero too. NaN fails this and the two tests below, so it leaves an
// operator active.
bool Zero(float v) { return v <= 0.001f; }
bool Mid(float v) { return v >= 0.499f && v <= 0.501f; }
bool Within(float x, float y) { return double(std::fabs(x - y)) <= double(0.001f); }

bool AllMid(const MP_Params* p, int first, int last)
{
    for (int k = first; k <= last; ++k)
        if (!Mid(p->p[k][0]))
            return false;
    return true;
}

// True when the rule says the setting leaves the image unchanged.
bool Unchanged(MP_ActiveRule rule, const MP_Params* prm)
{
    // r(k) is the first column of row k; p0 is row 0 with all its columns, needed by the grey and
    // curve rules.
    auto r = [prm](int k) { return prm->p[k][0]; };
    const float* p0 = prm->p[0];
    switch (rule)
    {
    case MP_ACT_ALWAYS: return false;
    case MP_ACT_R0_R2_ZERO: return Zero(r(0)) && Zero(r(2));
    case MP_ACT_R0_R3_ZERO: return Zero(r(0)) && Zero(r(3));
    case MP_ACT_LIGHTSHADOW:
        return r(0) >= 0.999f && Zero(r(1)) && Mid(r(2)) && Mid(r(3)) && Zero(r(4));
    case MP_ACT_MANUALBWPOINT: return Zero(r(0)) && r(1) >= 0.999f && Zero(r(2));
    case MP_ACT_R0_R1_ZERO: return Zero(r(0)) && Zero(r(1));
    case MP_ACT_R1_R2_ZERO: return Zero(r(1)) && Zero(r(2));
    case MP_ACT_R0R2_MID_R3_ZERO: return AllMid(prm, 0, 2) && Zero(r(3));
    case MP_ACT_COLORMIX: return r(0) <= 0.0f && Zero(r(2));
    case MP_ACT_R0R7_MID_R8_ZERO: return AllMid(prm, 0, 7) && Zero(r(8));
    case MP_ACT_R0R2_MID_R4_ZERO: return AllMid(prm, 0, 2) && Zero(r(4));
    case MP_ACT_R0R5_MID_R6_ZERO: return AllMid(prm, 0, 5) && Zero(r(6));
    case MP_ACT_R0R1_MID_R2_ZERO: return AllMid(prm, 0, 1) && Zero(r(2));
    case MP_ACT_GREY_R1_ZERO:
        // All three pairs are tested because closeness does not carry over: 0.5 may lie within
        // 0.001 of both 0.4992 and 0.5008, which are 0.0016 apart.
        return Within(p0[2], p0[3]) && Within(p0[2], p0[4]) && Within(p0[3], p0[4]) && Zero(r(1));
    case MP_ACT_R1_R4_ZERO: return Zero(r(1)) && Zero(r(4));
    case MP_ACT_RADIALBLUR: return Zero(r(0)) && Mid(r(1)) && Zero(r(2));
    case MP_ACT_COLORTEMPERATURE: return Within(r(0), 0.35385185f) && Zero(r(2));
    case MP_ACT_R1_R3_ZERO: return Zero(r(1)) && Zero(r(3));
    case MP_ACT_DIAGONAL_R1_ZERO:
        // The points are the pairs p0[0], p0[1] up to p0[10], p0[11]; one pair that differs is
        // enough to make the operator active.
        for (int i = 0; i < 6; ++i)
            if (!Within(p0[2 * i], p0[2 * i + 1]))
                return false;
        return Zero(r(1));
    case MP_ACT_BWCORRECTION:
        for (int k = 0; k <= 7; ++k)
            if (!(r(k) >= 0.4999f && r(k) <= 0.5001f))
                return false;
        return Zero(r(8));
    case MP_ACT_R1_HALF_R3_ZERO: return Within(r(1), 0.5f) && Zero(r(3));
    case MP_ACT_R1_NONE_R3_ZERO: return Within(r(1), 0.0f) && Zero(r(3));
    case MP_ACT_R1_QUARTER_R3_ZERO: return Within(r(1), 0.25f) && Zero(r(3));
    }
    // A rule value outside the list counts as one that changes the image.
    return false;
}

int RadiusOf(const MP_KernelRecord& rec, const MP_Params* prm)
{
    // Without parameters both factors are 0, so the scaled rules give radius 0 while a fixed
    // radius keeps its value.
    const float p0 = prm ? prm->p[0][0] : 0.0f;
    const float s = prm ? prm->previewscalingfactor : 0.0f;
    const float k = float(rec.radiusK);
    switch (rec.radiusRule)
    {
    case MP_RADIUS_NONE: return 500;
    // The brackets fix the order of rounding in single precision, which can decide the truncated
    // result near a whole number. p0 = 0.5, K = 30 and s = 0.5 give 7.5 and so 7.
    case MP_RADIUS_P0_K: return TruncToInt((p0 * k) * s);
    case MP_RADIUS_P0_50_3: return TruncToInt(((p0 * 50.0f) / 3.0f) * s);
    case MP_RADIUS_S_K: return TruncToInt(s * k);
    case MP_RADIUS_FIXED: return rec.radiusK;
    case MP_RADIUS_P0: return TruncToInt(p0);
    }
    return 500;
}

}  // namespace

int MP_IsKernelActive(const char* name, const MP_Params* params)
{
    // Without a name or parameters nothing can be shown to be idle, so the answer is active.
    if (!name || !params)
        return 1;
    const int n = int(std::strlen(name));
    for (int i = 0; i < g_MP_KernelTableSize; ++i)
    {
        const MP_KernelRecord& rec = g_MP_KernelTable[i];
        // One matching record at its neutral setting makes the whole name inactive, even if other
        // records match.
        if (rec.active != MP_ACT_ALWAYS && MP_KernelNameMatches(name, n, rec.name) &&
            Unchanged(rec.active, params))
            return 0;
    }
    return 1;
}

int MP_IsKernelWholeImage(const char* name) { return AnyFlag(name, MP_KF_WHOLEIMAGE); }
int MP_IsKernelMaskRemove(const char* name) { return AnyFlag(name, MP_KF_MASKREMOVE); }
int MP_IsKernelMask(const char* name) { return AnyFlag(name, MP_KF_MASK); }
int MP_IsKernelToneMapping(const char* name) { return AnyFlag(name, MP_KF_TONEMAPPING); }
int MP_IsKernelKeepInput(const char* name) { return AnyFlag(name, MP_KF_KEEPINPUT); }
int MP_IsKernelFocusStack(const char* name) { return AnyFlag(name, MP_KF_FOCUSSTACK); }
int MP_IsKernelDetail(const char* name) { return AnyFlag(name, MP_KF_DETAIL); }

int MP_IsKernelCPUOnly(const char* name)
{
    return LookupLast(
        name, 0, [](const MP_KernelRecord& r) { return (r.flags & MP_KF_CPUONLY) != 0; },
        [](const MP_KernelRecord& r) {
            // Reads the flag at the time of the call, so the answer may change between calls.
            // speedFlag has no effect on a record without MP_KF_CPUONLY, since the filter above
            // passes it over.
            return r.speedFlag >= 0 ? (MP_GetKernelSpeedFlagAt(r.speedFlag) != 0 ? 1 : 0) : 1;
        });
}

float MP_GetKernelLoopstepFactor(const char* name)
{
    return LookupLast(
        name, 1.0f, [](const MP_KernelRecord& r) { return r.loopstep > 0.0f; },
        [](const MP_KernelRecord& r) { return r.loopstep; });
}

int MP_GetKernelRadius(const char* name, const MP_Params* params)
{
    return LookupLast(
        name, 500, [](const MP_KernelRecord& r) { return r.radiusRule != MP_RADIUS_NONE; },
        [params](const MP_KernelRecord& r) { return RadiusOf(r, params); });
}

int MP_GetKernelSplineSet(const char* name)
{
    return LookupLast(
        name, -1, [](const MP_KernelRecord& r) { return r.splineSet >= 0; },
        [](const MP_KernelRecord& r) { return int(r.splineSet); });
}

int MP_GetKernelGeometrySet(const char* name)
{
    // The only lookup that replaces the table order, so that a shortened neon name gets the row of
    // the shorter record.
    return LookupLast(
        name, -1, [](const MP_KernelRecord& r) { return r.shapeSet >= 0; },
        [](const MP_KernelRecord& r) { return int(r.shapeSet); }, ShapePosition);
}

int MP_GetKernelImportance(const char* name)
{
    return LookupLast(
        name, 3, [](const MP_KernelRecord& r) { return r.importance > 0; },
        [](const MP_KernelRecord& r) { return int(r.importance); });
}

int MP_GetKernelPackCount(const char* name, const MP_Params* params)
{
    const float unit = params ? params->unit_kernel_multiplier : 1.0f;
    const float exponent = params ? params->kernel_exponent : 1.0f;
    const int r = MP_GetKernelRadius(name, params);
    // Radius in kernel units. An unknown name has radius 500, which at a multiplier of 1 lies past
    // the last band and keeps f at 32.
    const int h = TruncToInt(float(r) * unit);

    struct Band { int maxH; int f; };
    static const Band bands[] = {
        {2, 128},   {10, 112},  {20, 96},   {30, 88},   {50, 80},  {70, 72},
        {110, 64},  {150, 56},  {250, 48},  {350, 40},  {450, 36},
    };
    int f = 32;
    // The bands must stay in ascending order, as the first that holds h wins: h = 40 passes 30 and
    // takes 80 from the band up to 50.
    for (const Band& b : bands)
        if (h <= b.maxH)
        {
            f = b.f;
            break;
        }
    // The exponent scales f by (exponent + 1) / 2: with f = 80, exponent 1 keeps 80 and exponent 0
    // gives 40. Radii up to 2 keep 128 whatever the exponent.
    if (h > 2)
        f = TruncToInt((exponent + 1.0f) * 0.5f * float(f));

    const int own = (name && params) ? MP_GetFixedKernelPackFactor(name, params) : 0;
    // A positive factor of the kernel's own replaces the band result, but still passes through the
    // limits of 2 and 256 below.
    if (own > 0)
        f = own;
    if (f < 2)
        f = 2;
    if (f > 256)
        f = 256;
    return f * MP_GetMaxPixelPerKernelPack();
}

const char* MP_GetKernelSpeedFlagKey(int index)
{
    return (index >= 0 && index < MP_KERNEL_SPEED_FLAG_COUNT) ? kSpeedKeys[index] : nullptr;
}

int MP_FindKernelSpeedFlag(const char* key)
{
    if (!key)
        return -1;
    for (int i = 0; i < MP_KERNEL_SPEED_FLAG_COUNT; ++i)
        if (std::strcmp(key, kSpeedKeys[i]) == 0)
            return i;
    return -1;
}

uint32_t MP_GetKernelSpeedFlagAt(int index)
{
    // An index of -1 from a failed key search ends here and reads as 0, so a lookup by key cannot
    // tell an unknown key from a cleared flag; MP_SetKernelSpeedFlag does tell, by returning 0.
    if (index < 0 || index >= MP_KERNEL_SPEED_FLAG_COUNT)
        return 0;
    // Relaxed order is enough because each flag is read by itself and no other data is handed over
    // through it.
    return g_speedFlags[index].load(std::memory_order_relaxed);
}

void MP_SetKernelSpeedFlagAt(int index, uint32_t value)
{
    if (index >= 0 && index < MP_KERNEL_SPEED_FLAG_COUNT)
        g_speedFlags[index].store(value, std::memory_order_relaxed);
}

uint32_t MP_GetKernelSpeedFlag(const char* key) { return MP_GetKernelSpeedFlagAt(MP_FindKernelSpeedFlag(key)); }

int MP_SetKernelSpeedFlag(const char* key, uint32_t value)
{
    const int i = MP_FindKernelSpeedFlag(key);
    if (i < 0)
        return 0;
    MP_SetKernelSpeedFlagAt(i, value);
    return 1;
}
