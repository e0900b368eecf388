#pragma once
// The one table of kernel records: every operator the CPU dispatcher knows, in
// dispatch order, followed by a few names that only carry traits. Names, drivers,
// traits, radius rules, spline/shape rows and importance all come from here.
//
// Name matching (every lookup): a record matches a given name of length n when
// the first n bytes of the record's name equal the given name, so a shortened
// name matches every record that begins with it. Every record is tested.

#include <cstdint>

#include "engine/operators/mp_kernels.h"

// How a record's radius follows from p0 (= p[0][0]) and s (= previewscalingfactor),
// in single precision, truncated.
enum MP_RadiusRule : uint8_t
{
    MP_RADIUS_NONE = 0,  // no radius row: 500
    MP_RADIUS_P0_K,      // (p0 * K) * s
    MP_RADIUS_P0_50_3,   // ((p0 * 50) / 3) * s
    MP_RADIUS_S_K,       // s * K
    MP_RADIUS_FIXED,     // K
    MP_RADIUS_P0,        // p0 itself, unscaled
};

// The setting in which an operator leaves the image unchanged. Shorthand in the
// names: ZERO = value <= 0.001, MID = 0.499..0.501, rK = value 0 of row K.
enum MP_ActiveRule : uint8_t
{
    MP_ACT_ALWAYS = 0,          // never inactive
    MP_ACT_R0_R2_ZERO,
    MP_ACT_R0_R3_ZERO,
    MP_ACT_LIGHTSHADOW,         // r0 >= 0.999, r1 zero, r2 and r3 mid, r4 zero
    MP_ACT_MANUALBWPOINT,       // r0 zero, r1 >= 0.999, r2 zero
    MP_ACT_R0_R1_ZERO,
    MP_ACT_R1_R2_ZERO,
    MP_ACT_R0R2_MID_R3_ZERO,
    MP_ACT_COLORMIX,            // r0 <= 0, r2 zero
    MP_ACT_R0R7_MID_R8_ZERO,
    MP_ACT_R0R2_MID_R4_ZERO,
    MP_ACT_R0R5_MID_R6_ZERO,
    MP_ACT_R0R1_MID_R2_ZERO,
    MP_ACT_GREY_R1_ZERO,        // p0[2..4] pairwise within 0.001, r1 zero
    MP_ACT_R1_R4_ZERO,
    MP_ACT_RADIALBLUR,          // r0 zero, r1 mid, r2 zero
    MP_ACT_COLORTEMPERATURE,    // r0 within 0.001 of 0.35385185, r2 zero
    MP_ACT_R1_R3_ZERO,
    MP_ACT_DIAGONAL_R1_ZERO,    // six curve points of row 0 on the diagonal, r1 zero
    MP_ACT_BWCORRECTION,        // r0..r7 within 0.4999..0.5001, r8 zero
    MP_ACT_R1_HALF_R3_ZERO,     // r1 within 0.001 of 0.5, r3 zero
    MP_ACT_R1_NONE_R3_ZERO,     // r1 within 0.001 of 0, r3 zero
    MP_ACT_R1_QUARTER_R3_ZERO,  // r1 within 0.001 of 0.25, r3 zero
};

// Membership flags.
enum : uint16_t
{
    MP_KF_CPUONLY = 1 << 0,     // never runs as an OpenCL kernel (unless speedFlag says so)
    MP_KF_WHOLEIMAGE = 1 << 1,  // must see the whole image
    MP_KF_MASK = 1 << 2,
    MP_KF_MASKREMOVE = 1 << 3,
    MP_KF_TONEMAPPING = 1 << 4,
    MP_KF_KEEPINPUT = 1 << 5,
    MP_KF_FOCUSSTACK = 1 << 6,
    MP_KF_DETAIL = 1 << 7,
};

struct MP_KernelRecord
{
    const char* name;
    MP_KernelDriver driver;          // null for trait-only records (and GaussAura)
    MP_KernelPassDriver passDriver;  // driver taking a pass count first, or null
    int8_t passes;                   // pass count handed to passDriver
    MP_RadiusRule radiusRule;
    int16_t radiusK;
    MP_ActiveRule active;
    uint16_t flags;
    int8_t speedFlag;                // CPU-only follows this speed flag (index), -1: it does not
    float loopstep;                  // loop-step factor, 0 when the record has none
    int8_t splineSet;                // -1: no spline row
    int8_t shapeSet;                 // -1: no shape row
    int8_t importance;               // 1..3, 0 when the record has none
};

// All records; the first MP_KERNEL_DISPATCH_COUNT are the dispatcher's, in order.
extern const MP_KernelRecord g_MP_KernelTable[];
extern const int g_MP_KernelTableSize;
#define MP_KERNEL_DISPATCH_COUNT 395

// 1 when the first strlen(name) bytes of recordName equal name.
int MP_KernelNameMatches(const char* name, int nameLength, const char* recordName);
// The record whose name equals name exactly, or null.
const MP_KernelRecord* MP_FindKernelRecord(const char* name);
