#pragma once
// The hue wheels of MP_HueRGBtoRYB and MP_HueRYBtoRGB as tables, for loops
// that map several hues at once.

// The wheels by whole degree n = 0..359: a hue x in [n, n + 1) maps to
// to + (x - from) / span * rise of segment n (its part of the line between
// two wheel points). Four floats per degree, so that a vector loop reads a
// segment with one load.
struct MP_HueSegment
{
    float from, span, to, rise;
};
struct MP_HueWheel
{
    MP_HueSegment of[360];
};
extern const MP_HueWheel MP_HueWheelRGBtoRYB;
extern const MP_HueWheel MP_HueWheelRYBtoRGB;

inline float MP_MapHue(float x, const MP_HueWheel& w)
{
    if (!(x >= 0.0f && x < 360.0f))
        return x;
    const MP_HueSegment& s = w.of[static_cast<int>(x)];
    return s.to + (x - s.from) / s.span * s.rise;
}
