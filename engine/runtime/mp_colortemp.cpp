/*
 * Derives three white-balance weights from a colour temperature or from the mean colour of a
 * picture, and converts between colour wheel positions and RGB in both directions. A negative
 * temperature selects the picture path, which samples RGB48 data and squares the means; other
 * values go through fitted curves on a 0..255 scale, then a clamp and the same square. RGB to
 * wheel is a search: it tries positions with the forward mapping and keeps the nearest colour.
 * Nothing is stored between calls, and null output pointers are skipped.
 */
#include "engine/runtime/mp_colortemp.h"

#include "engine/runtime/mp_defs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

inline float Clamp255(float v)
{
    return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v);
}

inline float WeightOf(float component)
{
    return float(std::pow(double(component) / 255.0, double(MP_WB_EXPONENT)));
}

} // namespace

void GetRGBFromTemperatur(float temperature, float* r, float* g, float* b)
{
    // log and the negative power are not finite at 0 K and below
    const double t = (temperature >= 1.0f) ? double(temperature) : 1.0;
    const float p = float(std::pow(t, -1.5));
    const float q = float(std::log(t));

    // Worked at 6500 K: red is about 107 + 148 = 255, green about 254.7 and blue about 256.2, so
    // the weights come out close to 1. The curves leave 0..255 on both sides (blue is about -4 at
    // 1700 K), hence the clamp before squaring: a negative component would otherwise square to a
    // positive weight.
    float red = (t >= 800.0) ? 56100000.0f * p + 148.0f : 36.09f * q - 2204.0f;
    float green = (t > 6500.0) ? 35200000.0f * p + 184.0f : 100.04f * q - 623.6f;
    float blue = 194.18f * q - 1448.6f;
    red = Clamp255(red);
    green = Clamp255(green);
    blue = Clamp255(blue);

    if (r) *r = WeightOf(red);
    if (g) *g = WeightOf(green);
    if (b) *b = WeightOf(blue);
}

void MP_GetWhiteValueFromPicture(float width, float height, const unsigned short* rgb48,
                                 float* r, float* g, float* b)
{
    const int w = int(width);
    const int h = int(height);
    float totalR = 0.0f, totalG = 0.0f, totalB = 0.0f;
    int64_t count = 0;
    if (rgb48 && w > 0 && h > 0) {
        for (int y = 0; y < h; y += 4) {
            const unsigned short* row = rgb48 + size_t(y) * size_t(w) * 3;
            // Integer row sums are exact up to 65537 samples, as 65537 * 65535 = 2^32 - 1;
            // rounding to float then happens once per row.
            uint32_t sr = 0, sg = 0, sb = 0;
            // Width 12 visits columns 0 and 4. Width 4 or less gives no sample, so count stays 0
            // and the division below is skipped.
            for (int x = 0; x < w - 4; x += 4) {
                const unsigned short* px = row + size_t(x) * 3;
                sr += px[0];
                sg += px[1];
                sb += px[2];
                ++count;
            }
            totalR += float(sr);
            totalG += float(sg);
            totalB += float(sb);
        }
    }
    float mr = 1.0f, mg = 1.0f, mb = 1.0f;
    if (count > 0) {
        mr = totalR * MP_INV65535 / float(count);
        mg = totalG * MP_INV65535 / float(count);
        mb = totalB * MP_INV65535 / float(count);
    }
    std::printf("MP_GetWhiteValueFromPicture: %f - %f - %f \r\n", double(mr), double(mg), double(mb));
    if (r) *r = mr;
    if (g) *g = mg;
    if (b) *b = mb;
}

void MP_GetWhiteValue(float temperature, float width, float height, const unsigned short* rgb48,
                      float* r, float* g, float* b)
{
    // Zero is not negative: it takes the temperature path and is raised to 1 K there.
    if (temperature < 0.0f) {
        float mr = 0.0f, mg = 0.0f, mb = 0.0f;
        MP_GetWhiteValueFromPicture(width, height, rgb48, &mr, &mg, &mb);
        if (r) *r = powf(mr, MP_WB_EXPONENT);
        if (g) *g = powf(mg, MP_WB_EXPONENT);
        if (b) *b = powf(mb, MP_WB_EXPONENT);
        return;
    }
    GetRGBFromTemperatur(temperature, r, g, b);
}

void MP_ColorWheelToRGB(float x, float y, float* r, float* g, float* b)
{
    const float u = (x - 0.5f) * 2.0f;
    const float v = (y - 0.5f) * 2.0f;
    const float d = sqrtf(u * u + v * v);
    // The distance from the centre sets both saturation and darkness. Corners lie up to 1.41 away,
    // which makes value negative and leaves the colour black.
    const float value = 1.0f - d;
    float cr = 0.0f, cg = 0.0f, cb = 0.0f;
    if (value >= 0.0f) {
        // atan2f gives -90 degrees at the top because y grows downwards, so adding 90 puts hue 0
        // there; the right edge gets 90.
        float hue = atan2f(v, u) * 180.0f / 3.1415927f + 90.0f;
        if (hue < 0.0f)
            hue += 360.0f;
        // A tiny negative hue can round to exactly 360 after the addition above; this brings it
        // back to 0.
        if (hue >= 360.0f)
            hue -= 360.0f;
        if (d == 0.0f) {
            cr = cg = cb = value;
        } else {
            const float s = d > 1.0f ? 1.0f : d;
            int sector = int(floorf(hue / 60.0f));
            const float f = hue / 60.0f - float(sector);
            if (sector < 0) sector = 0;
            if (sector > 5) sector = 5;
            // Example: (0.5, 0.25) has d = 0.5, value 0.5 and hue 0, so p = t = 0.25 and the
            // colour is (0.5, 0.25, 0.25).
            const float p = (1.0f - s) * value;
            const float q = (1.0f - f * s) * value;
            const float t = (1.0f - (1.0f - f) * s) * value;
            switch (sector) {
            case 0: cr = value; cg = t; cb = p; break;
            case 1: cr = q; cg = value; cb = p; break;
            case 2: cr = p; cg = value; cb = t; break;
            case 3: cr = p; cg = q; cb = value; break;
            case 4: cr = t; cg = p; cb = value; break;
            default: cr = value; cg = p; cb = q; break;
            }
        }
    }
    if (r) *r = cr;
    if (g) *g = cg;
    if (b) *b = cb;
}

namespace {

inline void TestWheelPosition(int i, int j, float r, float g, float b, float& best, int& bi, int& bj)
{
    float cr, cg, cb;
    MP_ColorWheelToRGB(float(i) / 256.0f, float(j) / 256.0f, &cr, &cg, &cb);
    const float dr = cr - r, dg = cg - g, db = cb - b;
    const float dist = dr * dr + dg * dg + db * db;
    // The strict test keeps the earlier position on a tie: black already matches at the first grid
    // point, (0, 0). A NaN distance never wins, so NaN input returns the centre.
    if (dist < best) {
        best = dist;
        bi = i;
        bj = j;
    }
}

inline int Limit255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

} // namespace

void MP_RGBToColorWheel(float r, float g, float b, float* x, float* y)
{
    float best = 1e8f;
    int bi = 128, bj = 128;  // (0.5, 0.5)
    for (int j = 0; j < 256; j += 4)
        for (int i = 0; i < 256; i += 4)
            TestWheelPosition(i, j, r, g, b, best, bi, bj);

    // The centre is copied because the fine pass updates bi and bj, which would otherwise move its
    // loop bounds. It covers the 4 steps skipped around the coarse winner; clamped positions are
    // merely tested again.
    const int ci = bi, cj = bj;
    for (int j = cj - 4; j <= cj + 4; ++j)
        for (int i = ci - 4; i <= ci + 4; ++i)
            TestWheelPosition(Limit255(i), Limit255(j), r, g, b, best, bi, bj);

    if (x) *x = float(bi) / 256.0f;
    if (y) *y = float(bj) / 256.0f;
}
