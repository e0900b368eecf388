/*
 * Tarvo Korrel - OpenCL kernels of the post-processing operators.
 *
 * The host puts its switch lines (FEATURE_..., CL_DISABLE_Pixel...) in front
 * of this text and builds it once. One work item computes one pixel:
 * x = global id 0, y = global id 1; the host enqueues exactly the image.
 * Images are RGB, three unsigned 16-bit values per pixel, rows back to back.
 * Source and destination are different buffers.
 */

/* ---- Switches and constants ------------------------------------------- */

#define TEST_LAYERMETHOD_V5
#define TEST_GEOMETRYMETHOD_V2
#define DN_K1 1
#define DN_K2 2
#define DN_K3 2
#define KERNEL_EXPONENT params->kernel_exponent
#define STRUCTTYPE __global
#define USE_SPLINE_FROM_COEFFICIENT
#define SPLINECALL(x) MP_cubicSplineFromCoefficients((x), params)
#define MYLOG native_log
#define MYLOG2 native_log2
#define MYPOW native_powr
#define MYEXP native_exp
#define MYSQRT native_sqrt
#define MYNORMALIZE fast_normalize
#define HDR_WEIGHT_POWER 3.0f
#define MP_WB_EXPONENT 2.0f
#define MP_MAX_PARAMETER 11
#define MP_MAX_PARAMETERSETS 256
#define MP_MAX_GEOMETRYSETS 32
#define MP_GEOMETRY_SHARPNESS_EXP 0.08f
#define MP_GEOMETRY_LOW_CLIPPING 0.0025f
#define MP_MAX_HDR_KERNELSIZE 50
#define MP_MAX_TM_KERNELSIZE 500
#define MP_MAX_EH_KERNELSIZE 500
#define MP_MAX_BL_KERNELSIZE 500
#define MP_MAX_WH_KERNELSIZE 500
#define MP_MAX_LT_KERNELSIZE 50
#define MP_MAX_PA_KERNELSIZE 50
#define MP_MAX_CA_KERNELSIZE 30
#define MP_MAX_DN_KERNELSIZE 50
#define MP_MAX_KERNEL_HEIGHT 500
#define MP_KERNELSTRIPE_HEIGHT 500
#define MP_MAX_RB_KERNELSIZE 200
#define MP_MAX_WARP_KERNELSIZE 500
#define MP_HDR_MUL 65534.0f
#define MP_HDR_ADD 1.0f
#define MP_TM_MAKRO_MUL 1.3f
#define MP_TM_MIKRO_MUL 5.0f
#define MP_TM_DAMPBRIGHTNESS 0.7f
#define MP_PI 3.14159265358979f
#define MP_EPSILON 0.001f

/*
 * Named here, defined by nobody: CL_COMPILE_ALG_HDR (fusion kernels),
 * CL_COMPILE_ALG_FOCUS (focus-stacking kernels), CL_COMPILE_ALG_TONEMAPPING
 * (tone-mapping kernels), MP_PANORAMA_VERTIKAL, MP_TEST_VIDEOANIM,
 * MP_TM_ALLOWDETAIL and FEATURE_FILTERLIST_LAYEREFFECT_EXT6.
 */

/* ---- Parameter record -------------------------------------------------- */

/* Same byte offsets as the host record up to depthmapheight (13760); the
   host's depth-map pointer is never read here. 13772 bytes. */
typedef struct Params
{
    int loopstep;
    float lumr;
    float lumg;
    float lumb;
    float lummin;
    float lummax;
    float previewscalingfactor;
    float kernel_exponent;
    float anim_count;
    float videoposinseconds;
    float videodurationinseconds;
    float gpu_loopstep_mulitplier;
    float cpu_loopstep_mulitplier;
    float unit_kernel_multiplier;
    float tmedgeprotectexp;
    float tmedgeprotectmul;
    int panoramamode;
    int geometry_needed;
    int geometry_addidx[MP_MAX_GEOMETRYSETS];
    int geometry_addam;
    int geometry_subidx[MP_MAX_GEOMETRYSETS];
    int geometry_subam;
    int width;
    int height;
    int y_offset;
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    short lx[2 * MP_MAX_KERNEL_HEIGHT + 1];
    short lx_max;
    int depthmapwidth;
    int depthmapheight;
    uchar depthmap[8];
} Params;

/* ---- Pixel access ------------------------------------------------------ */

float4 MP_tex2D16intNoClip(int x, int y, int sizex, __global const ushort* image)
{
    const size_t i = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    return (float4)((float)image[i], (float)image[i + 1], (float)image[i + 2], 0.0f) / 65535.0f;
}

float4 MP_tex2D16intdiffNoClip(int x1, int y1, int x2, int y2, int sizex, __global const ushort* image)
{
    return MP_tex2D16intNoClip(x1, y1, sizex, image) - MP_tex2D16intNoClip(x2, y2, sizex, image);
}

float4 MP_tex2D16intSeemless(int x, int y, int sizex, int sizey, __global const ushort* image)
{
    if (x < 0)
        x += sizex;
    else if (x >= sizex)
        x -= sizex;
    return MP_tex2D16intNoClip(x, y, sizex, image);
}

void MP_writePixel(int x, int y, int sizex, __global ushort* dest, float4 c)
{
    const size_t i = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    const float4 v = clamp(c, 0.0f, 1.0f) * 65535.0f;
    dest[i] = convert_ushort_rtz(v.x);
    dest[i + 1] = convert_ushort_rtz(v.y);
    dest[i + 2] = convert_ushort_rtz(v.z);
}

float MP_lum(float4 c, STRUCTTYPE const Params* params)
{
    return c.x * params->lumr + c.y * params->lumg + c.z * params->lumb;
}

/* Scan step of a kernel of the given size; a divisor below 1 counts as 1. */
int MP_calcLoopstep(int loopstep, int kernelsize, float divisor)
{
    int div = (int)divisor;
    if (div < 1)
        div = 1;
    return loopstep + kernelsize / div;
}

/* ---- Intensity spline -------------------------------------------------- */

float MP_cubicSplineFromCoefficients(float x, STRUCTTYPE const Params* params)
{
    int idx = 1;
    for (int i = 2; i <= 6; ++i)
        if (x >= params->xp[i])
            idx = i;
    const float t = x - params->xp[idx];
    const float v = ((params->d[idx] * t + params->c[idx]) * t + params->b[idx]) * t + params->a[idx];
    return clamp(v, 0.0f, 1.0f);
}

/* ---- Colour spaces (components in 0..1) -------------------------------- */

void MP_RGBtoHSV(float r, float g, float b, float* h, float* s, float* v)
{
    float K = 0.0f;
    float tmp;
    if (g < b) {
        tmp = g; g = b; b = tmp;
        K = -1.0f;
    }
    if (r < g) {
        tmp = r; r = g; g = tmp;
        K = -1.0f / 3.0f - K;
    }
    const float chroma = r - (g < b ? g : b);
    *h = fabs(K + (g - b) / (6.0f * chroma + 1e-20f));
    *s = chroma / (r + 1e-20f);
    *v = r;
}

void MP_HSVtoRGB(float h, float s, float v, float* r, float* g, float* b)
{
    if (s == 0.0f) {
        *r = *g = *b = v;
        return;
    }
    const float h6 = h * 6.0f;
    const float fl = floor(h6);
    const float f = h6 - fl;
    int i = ((int)fl) % 6;
    if (i < 0)
        i += 6;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
    case 0: *r = v; *g = t; *b = p; break;
    case 1: *r = q; *g = v; *b = p; break;
    case 2: *r = p; *g = v; *b = t; break;
    case 3: *r = p; *g = q; *b = v; break;
    case 4: *r = t; *g = p; *b = v; break;
    default: *r = v; *g = p; *b = q; break;
    }
}

void MP_RGBtoHSL(float r, float g, float b, float* h, float* s, float* l)
{
    const float mi = fmin(fmin(r, g), b);
    const float ma = fmax(fmax(r, g), b);
    *l = (ma + mi) / 2.0f;
    if (ma == mi) {
        *h = 0.0f;
        *s = 0.0f;
        return;
    }
    const float d = ma - mi;
    *s = *l > 0.5f ? d / (2.0f - ma - mi) : d / (ma + mi);
    float hh;
    if (ma == r)
        hh = (g - b) / d + (g < b ? 6.0f : 0.0f);
    else if (ma == g)
        hh = (b - r) / d + 2.0f;
    else
        hh = (r - g) / d + 4.0f;
    *h = hh / 6.0f;
}

float MP_hue2rgb(float p, float q, float t)
{
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (t < 1.0f / 6.0f)
        return p + (q - p) * 6.0f * t;
    if (t < 1.0f / 2.0f)
        return q;
    if (t < 2.0f / 3.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

void MP_HSLtoRGB(float h, float s, float l, float* r, float* g, float* b)
{
    if (s == 0.0f) {
        *r = *g = *b = l;
        return;
    }
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    *r = MP_hue2rgb(p, q, h + 1.0f / 3.0f);
    *g = MP_hue2rgb(p, q, h);
    *b = MP_hue2rgb(p, q, h - 1.0f / 3.0f);
}

/* ---- Blend (layer) methods --------------------------------------------- */

float MP_blendMix(float b, float e, float w) { return b * (1.0f - w) + e * w; }
float MP_blendSig(float d) { return 1.0f / (1.0f + MYEXP(-fabs(d))); }
float MP_blendSig2(float d) { return 1.0f / (1.0f + MYEXP(-fabs(d) * 0.5f)); }

float MP_blendVividLight(float b, float e)
{
    if (b <= 0.5f)
        return 1.0f - (1.0f - e) / (2.0f * b + MP_EPSILON);
    return e / (2.0f * (1.0f - b) + MP_EPSILON);
}

float MP_blendHueRangeWeight(float f, float s) { return MYSQRT(s) * MYSQRT(1.0f - f); }

float MP_blendWarmRange(float h)
{
    if (h >= 340.0f / 360.0f)
        return 1.0f - (h + 20.0f / 360.0f - 1.0f) / (20.0f / 360.0f);
    if (h < 80.0f / 360.0f)
        return h / (80.0f / 360.0f);
    return 1.0f;
}

float MP_blendCoolRange(float h)
{
    if (h >= 140.0f / 360.0f && h < 260.0f / 360.0f) {
        if (h >= 230.0f / 360.0f)
            return (h - 230.0f / 360.0f) / (30.0f / 360.0f);
        return 1.0f - (h - 140.0f / 360.0f) / (90.0f / 360.0f);
    }
    return 1.0f;
}

float MP_blendGreenRange(float h)
{
    if (h >= 50.0f / 360.0f && h < 150.0f / 360.0f) {
        if (h >= 90.0f / 360.0f)
            return (h - 90.0f / 360.0f) / (60.0f / 360.0f);
        return 1.0f - (h - 50.0f / 360.0f) / (40.0f / 360.0f);
    }
    return 1.0f;
}

/* Types 89..91: channels i and j trade their differences to the base. */
void MP_blendSwapDifference(const float* B, float* E, int i, int j)
{
    const float ei = B[i] + (E[j] - B[j]);
    const float ej = B[j] + (E[i] - B[i]);
    E[i] = ei;
    E[j] = ej;
}

/* Methods 50..58 (HSV) and 60..68 (HSL), k = method offset 0..8. */
void MP_blendCombineHS(int k, float hB, float sB, float zB, float hE, float sE, float zE,
                       float* h, float* s, float* z)
{
    *h = hB;
    *s = sB;
    *z = zB;
    switch (k) {
    case 0: *h = hE; break;
    case 1: *s = sE; break;
    case 2: *h = hE; *s = sE; break;
    case 3: *z = zE; break;
    case 4: *s = MYSQRT(sB * sE); *z = MYSQRT(zB * zE); break;
    case 5: *z = fmin(zB, zE); break;
    case 6: *z = fmax(zB, zE); break;
    case 7: *s = fmin(sB, sE); break;
    default: *s = fmax(sB, sE); break;
    }
}

/* Blend of effect E over base B; types without a formula keep E. */
float4 MP_calcLayerMethod(float4 base, float4 effect, int type)
{
#ifdef FEATURE_FILTERLIST_LAYEREFFECT
    float B[3] = {base.x, base.y, base.z};
    float E[3] = {effect.x, effect.y, effect.z};
    const float eps = MP_EPSILON;
    int c;
    float w = -1.0f;  /* weight of the mix types */
    const float q0 = (B[0] + B[1] + B[2]) * 0.333f;

    switch (type) {
    case 1: for (c = 0; c < 3; ++c) E[c] = fmax(B[c], E[c]); break;
    case 2: for (c = 0; c < 3; ++c) E[c] = fmin(B[c], E[c]); break;
    case 3: for (c = 0; c < 3; ++c) E[c] = B[c] * E[c]; break;
    case 4: for (c = 0; c < 3; ++c) E[c] = (B[c] + E[c]) / 2.0f; break;
    case 5: for (c = 0; c < 3; ++c) E[c] = MYSQRT(B[c] * E[c] * (B[c] + E[c]) / 2.0f); break;
    case 6: for (c = 0; c < 3; ++c) E[c] = (E[c] - B[c]) * 2.0f + B[c]; break;
    case 7: for (c = 0; c < 3; ++c) E[c] = fabs(E[c] - B[c]); break;
    case 8: for (c = 0; c < 3; ++c) E[c] = 1.0f - fabs(1.0f - E[c] - B[c]); break;
    case 9: for (c = 0; c < 3; ++c) E[c] = 1.0f - (1.0f - B[c]) * (1.0f - E[c]); break;
    case 10: for (c = 0; c < 3; ++c) E[c] = B[c] + E[c] - 2.0f * B[c] * E[c]; break;
    case 11:
        for (c = 0; c < 3; ++c)
            E[c] = E[c] > B[c] ? B[c] * B[c] / (E[c] + eps) : E[c] * E[c] / (B[c] + eps);
        break;
    case 12:
        for (c = 0; c < 3; ++c) {
            const float e = E[c] < 0.0f ? 0.0f : E[c];
            if (B[c] <= 0.5f)
                E[c] = (e - e * e) * (2.0f * B[c] - 1.0f) + e;
            else
                E[c] = (MYSQRT(e) - e) * (2.0f * B[c] - 1.0f) + e;
        }
        break;
    case 13:
        for (c = 0; c < 3; ++c)
            E[c] = B[c] <= 0.5f ? 2.0f * B[c] * E[c] : 1.0f - 2.0f * (1.0f - B[c]) * (1.0f - E[c]);
        break;
    case 14: for (c = 0; c < 3; ++c) E[c] = E[c] / (1.0f - B[c] + eps); break;
    case 15: for (c = 0; c < 3; ++c) E[c] = 1.0f - (1.0f - E[c]) / (B[c] + eps); break;
    case 16: for (c = 0; c < 3; ++c) E[c] = B[c] + E[c]; break;
    case 17: for (c = 0; c < 3; ++c) E[c] = B[c] + E[c] - 1.0f; break;
    case 18: for (c = 0; c < 3; ++c) E[c] = 2.0f * B[c] + E[c] - 1.0f; break;
    case 19: for (c = 0; c < 3; ++c) E[c] = MP_blendVividLight(B[c], E[c]); break;
    case 20:
        for (c = 0; c < 3; ++c) {
            const float lo = 2.0f * B[c] - 1.0f;
            const float hi = 2.0f * B[c];
            E[c] = E[c] < lo ? lo : (E[c] > hi ? hi : E[c]);
        }
        break;
    case 21: for (c = 0; c < 3; ++c) E[c] = MP_blendVividLight(B[c], E[c]) < 0.5f ? 0.0f : 1.0f; break;
    case 22: for (c = 0; c < 3; ++c) E[c] = E[c] * E[c] / (1.0f - B[c] + eps); break;
    case 23: for (c = 0; c < 3; ++c) E[c] = B[c] * B[c] / (fmax(0.0f, 1.0f - E[c]) + eps); break;
    case 24: for (c = 0; c < 3; ++c) E[c] = fmin(B[c], E[c]) - fmax(B[c], E[c]) + 1.0f; break;
    case 25: for (c = 0; c < 3; ++c) E[c] = E[c] / (B[c] + eps); break;
    case 26: for (c = 0; c < 3; ++c) E[c] = MYSQRT(E[c] * E[c] * E[c] + B[c] * B[c] * B[c]); break;
    case 27: for (c = 0; c < 3; ++c) E[c] = MYSQRT((E[c] * E[c] + B[c] * B[c]) / 2.0f); break;
    case 28: {
        const float qe = (E[0] + E[1] + E[2]) * 0.333f;
        for (c = 0; c < 3; ++c) E[c] = E[c] - (qe - B[c]) / 2.0f;
        break;
    }
    case 29: {
        const float qe = (E[0] + E[1] + E[2]) * 0.333f;
        for (c = 0; c < 3; ++c) E[c] = E[c] + (qe - B[c]) / 2.0f;
        break;
    }
    case 30: {
        const float m = (E[0] + E[1] + E[2]) * 0.33333f;
        for (c = 0; c < 3; ++c)
            E[c] = m < 0.5f ? 2.0f * B[c] * E[c] : 1.0f - 2.0f * (1.0f - B[c]) * (1.0f - E[c]);
        break;
    }
    case 31: for (c = 0; c < 3; ++c) E[c] = (1.0f - E[c]) * E[c] + B[c]; break;
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT
    case 32: w = 1.0f - q0; break;
    case 33: w = 1.0f - fabs(0.5f - q0) * 2.0f; break;
    case 34: w = q0; break;
    case 35: case 36: {
        const float dev = (fabs(q0 - B[0]) + fabs(q0 - B[1]) + fabs(q0 - B[2])) * 0.333f;
        if (type == 35) {
            const float g = 1.0f - dev;
            w = (g * g) * (g * g);
        } else {
            w = MYPOW(dev, 0.25f);
        }
        break;
    }
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT2
    case 37: E[1] = B[1]; E[2] = B[2]; break;
    case 38: E[0] = B[0]; E[2] = B[2]; break;
    case 39: E[0] = B[0]; E[1] = B[1]; break;
    case 40: E[0] = B[0]; break;
    case 41: E[1] = B[1]; break;
    case 42: E[2] = B[2]; break;
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT3
    case 43: w = (1.0f - q0) * (1.0f - q0); break;
    case 44: w = q0 * q0; break;
    case 45: for (c = 0; c < 3; ++c) E[c] = fmin(1.0f, B[c] + E[c]); break;
    case 46: for (c = 0; c < 3; ++c) E[c] = fmin(1.0f, B[c] + E[c] * (1.0f - q0)); break;
    case 47: for (c = 0; c < 3; ++c) E[c] = fmin(1.0f, E[c] + fabs(E[c] - B[c])); break;
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT_HSV
    case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57: case 58: {
        float hB, sB, vB, hE, sE, vE, h, s, v;
        MP_RGBtoHSV(B[0], B[1], B[2], &hB, &sB, &vB);
        MP_RGBtoHSV(E[0], E[1], E[2], &hE, &sE, &vE);
        MP_blendCombineHS(type - 50, hB, sB, vB, hE, sE, vE, &h, &s, &v);
        MP_HSVtoRGB(h, s, v, &E[0], &E[1], &E[2]);
        break;
    }
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT_HSL
    case 60: case 61: case 62: case 63: case 64: case 65: case 66: case 67: case 68: {
        float hB, sB, lB, hE, sE, lE, h, s, l;
        MP_RGBtoHSL(B[0], B[1], B[2], &hB, &sB, &lB);
        MP_RGBtoHSL(E[0], E[1], E[2], &hE, &sE, &lE);
        MP_blendCombineHS(type - 60, hB, sB, lB, hE, sE, lE, &h, &s, &l);
        MP_HSLtoRGB(h, s, l, &E[0], &E[1], &E[2]);
        break;
    }
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT4
    case 69: case 70: {
        float hB, sB, vB, hE, sE, vE;
        MP_RGBtoHSV(B[0], B[1], B[2], &hB, &sB, &vB);
        MP_RGBtoHSV(E[0], E[1], E[2], &hE, &sE, &vE);
        if (type == 69) {
            const float dv = vE - vB;
            MP_HSVtoRGB(hE, sE, vB + MP_blendSig2(dv) * dv, &E[0], &E[1], &E[2]);
        } else {
            const float ds = sE - sB;
            MP_HSVtoRGB(hE, sB + MP_blendSig(ds) * ds, vE, &E[0], &E[1], &E[2]);
        }
        break;
    }
    case 71: case 76: case 77: case 78: case 79: case 80: case 81: {
        float hB, sB, vB;
        MP_RGBtoHSV(B[0], B[1], B[2], &hB, &sB, &vB);
        switch (type) {
        case 71: w = MYSQRT((1.0f - fabs(0.5f - vB) * 2.0f) * sB); break;
        case 76: w = 1.0f - MP_blendHueRangeWeight(MP_blendWarmRange(hB), sB); break;
        case 77: w = MP_blendHueRangeWeight(MP_blendWarmRange(hB), sB); break;
        case 78: w = 1.0f - MP_blendHueRangeWeight(MP_blendCoolRange(hB), sB); break;
        case 79: w = MP_blendHueRangeWeight(MP_blendCoolRange(hB), sB); break;
        case 80: w = 1.0f - MP_blendHueRangeWeight(MP_blendGreenRange(hB), sB); break;
        default: w = MP_blendHueRangeWeight(MP_blendGreenRange(hB), sB); break;
        }
        break;
    }
    case 72:
        for (c = 0; c < 3; ++c) {
            const float dd = E[c] - B[c];
            E[c] = B[c] + MP_blendSig(dd) * dd;
        }
        break;
    case 73: case 74: case 75: {
        const int k = type - 73;
        const float dd = E[k] - B[k];
        E[k] = B[k] + MP_blendSig(dd) * dd;
        break;
    }
#endif
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT5
    case 82: w = MYSQRT(1.0f - q0); break;
    case 83: w = MYSQRT(q0); break;
    case 84: w = 1.0f - (1.0f - q0) * (1.0f - q0); break;
    case 85: w = q0; break;
    case 86: w = fabs(0.5f - q0) * 2.0f; break;
    case 87: w = 1.0f - q0; break;
    case 88: w = 1.0f - q0 * q0; break;
    case 89: MP_blendSwapDifference(B, E, 0, 2); break;
    case 90: MP_blendSwapDifference(B, E, 0, 1); break;
    case 91: MP_blendSwapDifference(B, E, 1, 2); break;
#endif
    default:
        /* 0, 48, 49, 59 and unknown types keep the effect */
        break;
    }
    if (w >= 0.0f)
        for (c = 0; c < 3; ++c)
            E[c] = MP_blendMix(B[c], E[c], w);
    return (float4)(E[0], E[1], E[2], 0.0f);
#else
    return effect;
#endif
}

/* The operator's final colour: blend, opacity mix, clamped to 0..1. */
float4 MP_calcLayerMethodOpacity(float4 base, float4 effect, int type, float opacity)
{
    float4 e = effect;
    if (type > 0)
        e = MP_calcLayerMethod(base, effect, type);
    if (opacity < 1.0f)
        e = base * (1.0f - opacity) + e * opacity;
    return clamp(e, 0.0f, 1.0f);
}

/* ---- Local shapes ------------------------------------------------------ */

/*
 * Opacity of the shapes in parameter row `row` at pixel (x, y) of this image;
 * eight values per shape: direction (1 adds, other non-zero values subtract),
 * x radius, y radius, hardness, exponent, strength, centre x, centre y, radii
 * and centres as fractions of the whole image (width, height, y_offset).
 */
float MP_calcGeometryMethodOpacity(int x, int y, int sizex, int sizey, int row,
                                   STRUCTTYPE const Params* params)
{
#ifdef FEATURE_FILTERLIST_GEOMETRY
    STRUCTTYPE const float* set = params->p[row];
    const float fx = (float)x / (float)params->width;
    const float fy = (float)(y + params->y_offset) / (float)params->height;
    float add = -1.0f;
    float sub = -1.0f;
    int anyAdd = 0;
    const int n = min(params->geometry_needed, MP_MAX_GEOMETRYSETS);
    for (int k = 0; k < n; ++k, set += 8) {
        const float direction = set[0];
        if (direction == 0.0f)
            continue;
        const int adds = direction == 1.0f;
        if (adds)
            anyAdd = 1;
        /* radii as the engine prepares them: never zero */
        const float rx = set[1] * 0.999f + 0.001f;
        const float ry = set[2] * 0.999f + 0.001f;
        const float dy = fabs(fy - set[7]) / ry;
        if (!(dy <= 1.0f))
            continue;
        float ax = fabs(fx - set[6]);
        if (params->panoramamode)
            ax = fmin(ax, fmin(fabs(fx - 1.0f - set[6]), fabs(fx + 1.0f - set[6])));
        const float dx = ax / rx;
        if (!(dx < 1.0f))
            continue;
        const float e = set[4] * 0.999f + 0.001f;
        const float kk = e < 0.5f ? 2.0f * e + 1.0f : ((e - 0.5f) * 8.0f) * ((e - 0.5f) * 8.0f) + 2.0f;
        const float len = pow(dx, kk) + pow(dy, kk);
        if (!(len <= 1.0f))
            continue;
        const float value = pow(1.0f - pow(len, 1.0f / (kk * MP_GEOMETRY_SHARPNESS_EXP + 0.92f)),
                                (1.0f - set[3]) * 1.999f + 0.001f) * set[5];
        if (adds)
            add = fmax(add, value);
        else
            sub = fmax(sub, value);
    }
    if (add < 0.0f)
        add = anyAdd ? 0.0f : 1.0f;
    if (sub >= 0.0f)
        add -= sub;
    if (add < MP_GEOMETRY_LOW_CLIPPING)
        return 0.0f;
    return fmin(add, 1.0f);
#else
    return 1.0f;
#endif
}

float4 MP_calcGeometryMethodBlend(float4 base, float4 effect, float opacity)
{
    return base * (1.0f - opacity) + effect * opacity;
}

float4 MP_calcGeometryMethod(float4 base, float4 effect, float opacity)
{
    return MP_calcGeometryMethodBlend(base, effect, opacity);
}

/* ---- Shared steps of the operator kernels ------------------------------ */

/* Shape opacity of the pixel: 1 without shapes; 0 or less means "copy". */
float MP_shapeOpacity(int x, int y, int sizex, int sizey, int row, STRUCTTYPE const Params* params)
{
    if (row < 0 || params->geometry_needed <= 0)
        return 1.0f;
    return MP_calcGeometryMethodOpacity(x, y, sizex, sizey, row, params);
}

/* Spline (row >= 0), blend and shape steps, in this order, then the write. */
void MP_finishPixel(int x, int y, int sizex, __global ushort* dest, float4 c0, float lum0, float4 effect,
                    int splineRow, int blendRow, float shape, STRUCTTYPE const Params* params)
{
    if (splineRow >= 0)
        effect = mix(c0, effect, SPLINECALL(lum0));
    effect = MP_calcLayerMethodOpacity(c0, effect, (int)params->p[blendRow][0], params->p[blendRow][1] * 0.01f);
    if (shape < 1.0f)
        effect = MP_calcGeometryMethodBlend(c0, effect, shape);
    MP_writePixel(x, y, sizex, dest, effect);
}

/* Radius rule: integer part of slider x family maximum x size factors. */
int MP_kernelRadius(float slider, float familyMax, STRUCTTYPE const Params* params)
{
    return (int)(slider * familyMax * params->previewscalingfactor * params->unit_kernel_multiplier);
}

/* First offset of a window row or column that lies inside 0..size-1 when
   stepping from -reach by `step`. */
int MP_firstInside(int pos, int reach, int step)
{
    int k = -reach;
    if (pos + k < 0)
        k += ((-(pos + k)) + step - 1) / step * step;
    return k;
}

/* Start of an operator kernel with local shapes in parameter row `row`: the
   pixel, its source colour c0 and shape opacity; pixels outside the shapes
   are copied. */
#define MP_PIXEL_PROLOGUE(row)                                               \
    const int x = get_global_id(0);                                          \
    const int y = get_global_id(1);                                          \
    const float4 c0 = MP_tex2D16intNoClip(x, y, sizex, source);              \
    const float shape = MP_shapeOpacity(x, y, sizex, sizey, (row), params);  \
    if (shape <= 0.0f) {                                                     \
        MP_writePixel(x, y, sizex, dest, c0);                                \
        return;                                                              \
    }

/* ---- Point operators (always compiled) --------------------------------- */

__kernel void MP_calcPixelColorSpaceConversion(const uint sizex, const uint sizey, __global const ushort* source,
                                               __global ushort* dest, STRUCTTYPE const Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const float4 c0 = MP_tex2D16intNoClip(x, y, sizex, source);
    STRUCTTYPE const float* m1 = params->p[3];
    STRUCTTYPE const float* m2 = params->p[4];
    const float X = m1[0] * c0.x + m1[1] * c0.y + m1[2] * c0.z;
    const float Y = m1[3] * c0.x + m1[4] * c0.y + m1[5] * c0.z;
    const float Z = m1[6] * c0.x + m1[7] * c0.y + m1[8] * c0.z;
    const float4 r = (float4)(m2[0] * X + m2[1] * Y + m2[2] * Z, m2[3] * X + m2[4] * Y + m2[5] * Z,
                              m2[6] * X + m2[7] * Y + m2[8] * Z, 0.0f);
    MP_writePixel(x, y, sizex, dest, r);
}

__kernel void MP_calcPixelSyntheticExposePicture(const uint sizex, const uint sizey, __global const ushort* source,
                                                 __global ushort* dest, STRUCTTYPE const Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const float4 c0 = MP_tex2D16intNoClip(x, y, sizex, source);
    const float lum0 = MP_lum(c0, params);
    const float s = params->p[0][0];
    float q, o;
    if (s > 0.5f) {
        const float u = (s - 0.5f) * 2.0f;
        q = 1.0f / (1.0f + 2.0f * u);
        o = 0.5f * u;
    } else {
        const float u = (0.5f - s) * 2.0f;
        q = 1.0f + 2.0f * u;
        o = -0.125f * u;
    }
    MP_writePixel(x, y, sizex, dest, c0 * MYPOW(lum0 + 0.001f, q - 1.0f) + o);
}

__kernel void MP_calcPixelReExposePicture(const uint sizex, const uint sizey, __global const ushort* source,
                                          __global ushort* dest, STRUCTTYPE const Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const float4 c0 = MP_tex2D16intNoClip(x, y, sizex, source);
    const float oldExp = 1.0f / MYPOW(1.0f - params->p[0][0] + 0.5f, 1.3f);
    const float newExp = MYPOW(1.0f - params->p[1][0] + 0.5f, 1.3f);
    const float e = oldExp * newExp;
    MP_writePixel(x, y, sizex, dest, (float4)(MYPOW(c0.x, e), MYPOW(c0.y, e), MYPOW(c0.z, e), 0.0f));
}

__kernel void MP_calcPixelbwpoint(const uint sizex, const uint sizey, __global const ushort* source,
                                  __global ushort* dest, STRUCTTYPE const Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const float4 c0 = MP_tex2D16intNoClip(x, y, sizex, source);
    const float range = params->lummax - params->lummin;
    const float f = range > 0.0f ? 1.0f / range : 0.0f;
    MP_writePixel(x, y, sizex, dest, (c0 - params->lummin) * f);
}

/* ---- Non-local means on luminance (denoise and sharpen) ---------------- */

/* Weighted mean of the search pixels around (x, y); hFactor 0.09 denoises,
   0.2 sharpens. */
float4 MP_nonLocalMeansLum(int x, int y, int sizex, int sizey, __global const ushort* source,
                           float hFactor, STRUCTTYPE const Params* params)
{
    const int kTable[10] = {DN_K1, DN_K1, DN_K2, DN_K2, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3};
    const int q = clamp((int)(params->p[1][0] * 9.0f + 0.1f), 0, 9);
    const int K = kTable[q];
    const int L = q + 1;
    const float psf = params->previewscalingfactor;
    const float n = params->p[0][0] * params->p[0][0] * psf;
    const float h = 0.000001f + hFactor * n * (1.0f - MYSQRT(1.0f - psf));
    const float h2 = h * h;

    const int ky0 = max(0, y - K) - y;
    const int ky1 = min((int)sizey - 1, y + K) - y;
    const int kx0 = max(0, x - K) - x;
    const int kx1 = min((int)sizex - 1, x + K) - x;
    const int r0 = y + max(0, y + ky0 - L) - (y + ky0);
    const int r1 = y + min((int)sizey - 1, y + ky1 + L) - (y + ky1);

    float4 sum = (float4)(0.0f);
    float wsum = 0.0f;
    for (int r = r0; r <= r1; ++r) {
        const int w = L - abs(r - y);
        const int c0 = x + max(0, x + kx0 - w) - (x + kx0);
        const int c1 = x + min((int)sizex - 1, x + kx1 + w) - (x + kx1);
        for (int c = c0; c <= c1; ++c) {
            float dsum = 0.0f;
            float gsum = 0.0f;
            for (int oy = ky0; oy <= ky1; ++oy) {
                const int reach = K - abs(oy);
                const int ox0 = max(kx0, -reach);
                const int ox1 = min(kx1, reach);
                for (int ox = ox0; ox <= ox1; ++ox) {
                    const float g = MYEXP(-(float)(ox * ox + oy * oy));
                    const float dl = MP_lum(MP_tex2D16intdiffNoClip(c + ox, r + oy, x + ox, y + oy, sizex, source),
                                            params);
                    dsum += g * dl * dl;
                    gsum += g;
                }
            }
            const float D = gsum > 0.0f ? dsum / gsum : 0.0f;
            const float weight = MYEXP(-(D * D) / h2);
            sum += MP_tex2D16intNoClip(c, r, sizex, source) * weight;
            wsum += weight;
        }
    }
    return wsum > 0.0f ? sum / wsum : MP_tex2D16intNoClip(x, y, sizex, source);
}

#ifndef CL_DISABLE_PixelDeNoiseLumHD
__kernel void MP_calcPixelDeNoiseLumHD(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE const Params* params)
{
    MP_PIXEL_PROLOGUE(4)
    const float4 effect = MP_nonLocalMeansLum(x, y, sizex, sizey, source, 0.09f, params);
    MP_finishPixel(x, y, sizex, dest, c0, MP_lum(c0, params), effect, 2, 3, shape, params);
}
#endif

#ifndef CL_DISABLE_PixelHDLumSharpen
__kernel void MP_calcPixelHDLumSharpen(const uint sizex, const uint sizey, __global const ushort* source,
                                       __global ushort* dest, STRUCTTYPE const Params* params)
{
    MP_PIXEL_PROLOGUE(4)
    const float4 mean = MP_nonLocalMeansLum(x, y, sizex, sizey, source, 0.2f, params);
    MP_finishPixel(x, y, sizex, dest, c0, MP_lum(c0, params), 2.0f * c0 - mean, 2, 3, shape, params);
}
#endif

/* ---- Footprint windows ------------------------------------------------- */

/* Source pixel at window offset (kx, ky): wraps columns in panorama mode. */
float4 MP_windowPixel(int x, int y, int sizex, int sizey, __global const ushort* source,
                      STRUCTTYPE const Params* params)
{
    if (params->panoramamode)
        return MP_tex2D16intSeemless(x, y, sizex, sizey, source);
    return MP_tex2D16intNoClip(x, y, sizex, source);
}

#ifndef CL_DISABLE_PixelChromaticAberration
__kernel void MP_calcPixelChromaticAberration(const uint sizex, const uint sizey, __global const ushort* source,
                                              __global ushort* dest, STRUCTTYPE const Params* params)
{
    MP_PIXEL_PROLOGUE(3)
    const float lum0 = MP_lum(c0, params);
    const int radius = max(1, MP_kernelRadius(params->p[0][0], MP_MAX_CA_KERNELSIZE, params));
    const float inv = 1.0f / (float)(radius * radius);
    const float power = params->p[1][0] * 20.0f;
    const int pano = params->panoramamode;

    float wsum = 0.0f;
    float dsum = 0.0f;
    for (int ky = MP_firstInside(y, radius, 1); ky <= radius && y + ky < (int)sizey; ++ky) {
        const int lx = params->lx[MP_MAX_KERNEL_HEIGHT + ky];
        const int kx0 = pano ? -lx : MP_firstInside(x, lx, 1);
        const int kx1 = pano ? lx : min(lx, (int)sizex - 1 - x);
        for (int kx = kx0; kx <= kx1; ++kx) {
            const float4 c1 = MP_windowPixel(x + kx, y + ky, sizex, sizey, source, params);
            const float w = MYEXP(-(float)(kx * kx + ky * ky) * inv) / (fabs(lum0 - MP_lum(c1, params)) + 0.05f);
            const float4 d = fabs(c0 - c1);
            dsum += w * (d.x + d.y + d.z) * 0.3333f;
            wsum += w;
        }
    }
    const float s = clamp((dsum / wsum - 0.02f) * power, 0.0f, 1.0f);
    const float4 effect = c0 * (1.0f - s) + lum0 * s;
    MP_finishPixel(x, y, sizex, dest, c0, lum0, effect, -1, 2, shape, params);
}
#endif

#ifndef CL_DISABLE_PixelPencilPaint
__kernel void MP_calcPixelPencilPaint(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE const Params* params)
{
    MP_PIXEL_PROLOGUE(4)
    const float lum0 = MP_lum(c0, params);
    const int radius = max(2, MP_kernelRadius(0.5f, MP_MAX_PA_KERNELSIZE, params));
    const float a = 1.0f - (params->p[0][0] * 0.16f + 0.74f) + 0.001f;
    const float b = (1.0f - params->p[1][0]) * 0.5f + 0.40f;
    const int pano = params->panoramamode;

    float sum = 0.0f;
    int count = 0;
    for (int ky = MP_firstInside(y, radius, 1); ky <= radius && y + ky < (int)sizey; ++ky) {
        const int lx = params->lx[MP_MAX_KERNEL_HEIGHT + ky];
        const int kx0 = pano ? -lx : MP_firstInside(x, lx, 1);
        const int kx1 = pano ? lx : min(lx, (int)sizex - 1 - x);
        for (int kx = kx0; kx <= kx1; ++kx) {
            const float4 c1 = MP_windowPixel(x + kx, y + ky, sizex, sizey, source, params);
            sum += MYPOW(fabs(lum0 - MP_lum(c1, params)), a);
            ++count;
        }
    }
    const float m = count > 0 ? sum / (float)count : 0.0f;
    float e = (m - 0.4f) / 0.6f;
    e = e < 0.0f ? 0.0f : MYPOW(e, b);
    const float v = 1.0f - e;
    MP_finishPixel(x, y, sizex, dest, c0, lum0, (float4)(v, v, v, 0.0f), 2, 3, shape, params);
}
#endif

/* Edge-preserving weighted mean over the stepped footprint (ColorClouds and
   DeNoiseBanding): mean colour in *mean, mean luminance distance returned. */
float MP_steppedLumWeightedMean(int x, int y, int sizex, int sizey, __global const ushort* source, float4 c0,
                                float lum0, STRUCTTYPE const Params* params, float4* mean)
{
    int kernelsize = MP_kernelRadius(params->p[0][0], MP_MAX_BL_KERNELSIZE, params);
    const int step = max(1, MP_calcLoopstep(params->loopstep, kernelsize, params->gpu_loopstep_mulitplier));
    kernelsize = max(1, kernelsize / step * step);
    const float inv = 1.0f / (float)(kernelsize * kernelsize);
    const int pano = params->panoramamode;

    float4 sum = (float4)(0.0f);
    float wsum = 0.0f;
    float dsum = 0.0f;
    for (int ky = MP_firstInside(y, kernelsize, step); ky <= kernelsize && y + ky < (int)sizey; ky += step) {
        const int lx = params->lx[MP_MAX_KERNEL_HEIGHT + ky];
        const int kx0 = pano ? -lx : MP_firstInside(x, lx, step);
        const int kx1 = pano ? lx : min(lx, (int)sizex - 1 - x);
        for (int kx = kx0; kx <= kx1; kx += step) {
            const float4 c1 = MP_windowPixel(x + kx, y + ky, sizex, sizey, source, params);
            const float dl = fabs(lum0 - MP_lum(c1, params));
            const float w = MYEXP(-(float)(kx * kx + ky * ky) * inv) / (dl + 0.01f);
            sum += c1 * w;
            dsum += dl * w;
            wsum += w;
        }
    }
    if (wsum <= 0.0f) {
        *mean = c0;
        return 0.0f;
    }
    *mean = sum / wsum;
    return dsum / wsum;
}

/* ColorClouds (clouds != 0) and DeNoiseBanding: the footprint mean A mixed
   with the pixel by the mean luminance distance. */
void MP_cloudsOrBanding(const uint sizex, const uint sizey, __global const ushort* source, __global ushort* dest,
                        STRUCTTYPE const Params* params, int clouds)
{
    MP_PIXEL_PROLOGUE(4)
    const float lum0 = MP_lum(c0, params);
    float4 A;
    const float dm = MP_steppedLumWeightedMean(x, y, sizex, sizey, source, c0, lum0, params, &A);
    const float d = MYPOW(clamp(dm * 32.0f, 0.0f, 1.0f), 0.05f + params->p[1][0] * (clouds ? 1.95f : 1.45f));
    float4 effect;
    if (clouds) {
        const float d2 = d * d;
        effect = clamp(A * (1.0f - d2) + c0 * d2, 0.001f, 1.0f);
        effect *= lum0 / MP_lum(effect, params);
    } else {
        effect = A * (1.0f - d) + c0 * d;
    }
    MP_finishPixel(x, y, sizex, dest, c0, lum0, effect, 2, 3, shape, params);
}

#ifndef CL_DISABLE_PixelColorClouds
__kernel void MP_calcPixelColorClouds(const uint sizex, const uint sizey, __global const ushort* source,
                                      __global ushort* dest, STRUCTTYPE const Params* params)
{
    MP_cloudsOrBanding(sizex, sizey, source, dest, params, 1);
}
#endif

#ifndef CL_DISABLE_PixelDeNoiseBanding
__kernel void MP_calcPixelDeNoiseBanding(const uint sizex, const uint sizey, __global const ushort* source,
                                         __global ushort* dest, STRUCTTYPE const Params* params)
{
    MP_cloudsOrBanding(sizex, sizey, source, dest, params, 0);
}
#endif

/* ---- Warp -------------------------------------------------------------- */

#ifndef CL_DISABLE_PixelWarp
__kernel void MP_calcPixelWarp(const uint sizex, const uint sizey, __global const ushort* source,
                               __global ushort* dest, STRUCTTYPE const Params* params)
{
    MP_PIXEL_PROLOGUE(5)
    const float length = params->p[0][0] * MP_MAX_WARP_KERNELSIZE + 1.0f;
    const float glow = params->p[1][0];
    const float cx = fmin(params->p[2][0] * (float)sizex, (float)sizex - 1.0f);
    const float cy = fmin(params->p[2][1] * (float)sizey, (float)sizey - 1.0f);
    const int n = max(1, (int)(length * 10.0f));
    const float diagonal = MYSQRT((float)sizex * (float)sizex + (float)sizey * (float)sizey);
    const float dxc = cx - (float)x;
    const float dyc = cy - (float)y;
    const int m = max(1, (int)((float)n * MYSQRT(dxc * dxc + dyc * dyc) / diagonal));
    const float f = 0.0003f * (float)n / (float)m;

    float px = (float)x;
    float py = (float)y;
    uint4 sum = (uint4)(0);
    for (int i = 0; i < m; ++i) {
        const int sx = clamp((int)px, 0, (int)sizex - 1);
        const int sy = clamp((int)py, 0, (int)sizey - 1);
        const size_t idx = ((size_t)sy * (size_t)sizex + (size_t)sx) * 3;
        sum += (uint4)(source[idx], source[idx + 1], source[idx + 2], 0);
        px += f * (cx - px);
        py += f * (cy - py);
    }
    const float4 A = convert_float4(sum) / (float)m / 65535.0f;
    const float4 G = clamp(c0 * c0 * 0.707f + A * A * 0.707f, 0.0f, 1.0f);
    MP_finishPixel(x, y, sizex, dest, c0, MP_lum(c0, params), mix(A, G, glow), 3, 4, shape, params);
}
#endif
