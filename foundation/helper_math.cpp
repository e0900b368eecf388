/*
 * Turns numbers, points, rectangles and colours into bounded results without keeping state between
 * calls. Conversions from floating point to int go through SaturatingTrunc, mostly by way of
 * Round, so a huge value ends at an int limit. Clamps built on ClampEitherOrder take their two
 * bounds in either order. Colour blends work channel by channel through LerpInt, directly or after
 * PingPongInt has folded the time.
 */
#include "foundation/helper_math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Helper {

namespace {
// Sorts the bounds first, because std::clamp is undefined when its low bound exceeds the high one.
template <typename T>
T ClampEitherOrder(T v, T a, T b)
{
    const T lo = std::min(a, b);
    const T hi = std::max(a, b);
    return std::min(std::max(v, lo), hi);
}

// Truncates toward zero, saturating at the int range (NaN gives 0).
int SaturatingTrunc(double v)
{
    // Only NaN differs from itself. It must leave here, as it would pass both limit tests and
    // reach a cast that is undefined for it.
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

int Round(float x)
{
    const double v = static_cast<double>(x);
    // The sum is done in double: in float, 0.49999997 + 0.5 would already become 1. Thus 2.5 gives
    // 3 and -2.5 gives -3.
    return v >= 0.0 ? SaturatingTrunc(v + 0.5) : SaturatingTrunc(v - 0.5);
}

float RoundToDecimals(float x, unsigned decimals)
{
    if (decimals > 8)
        return x;
    // Zero decimals saturate at the int range through Round; the path below stays in double and
    // has no such limit.
    if (decimals == 0)
        return static_cast<float>(Round(x));
    const double p = std::pow(10.0, static_cast<double>(decimals));
    const double v = static_cast<double>(x) * p;
    // For 1.26 and one decimal: 12.6 + 0.5 is cut to 13, then divided to 1.3.
    const double r = v >= 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
    return static_cast<float>(r / p);
}

float LogBase(float base, float x)
{
    // Written as a positive test so that NaN also ends at 0. The result is not negative, since x
    // below 1 is refused.
    if (base > 1.0f && x >= 1.0f)
        return std::log(x) / std::log(base);
    return 0.0f;
}

bool FuzzyEqual(float a, float b)
{
    // The tolerance is absolute. With both values at 16 or more, neighbouring floats lie further
    // apart than this, so only identical ones match.
    return std::fabs(a - b) < 1.1920929e-6f;
}

bool IsInRange(int value, int minimum, int maximum)
{
    return minimum <= maximum && minimum <= value && value <= maximum;
}

bool IsValidIndex(int index, int count)
{
    return count > 0 && index >= 0 && index <= count - 1;
}

int WrapToRange(int value, int minimum, int maximum)
{
    // Number of values in the inclusive range, in 64 bits because the full int range does not fit
    // an int.
    const long long n = static_cast<long long>(maximum) - minimum + 1;
    long long v = value;
    if (n > 0) {
        const float fn = static_cast<float>(n);
        // Adds as many whole spans as are needed: in 0..359, -10 gets one span and gives 350,
        // while 370 loses one below and gives 10.
        if (v < minimum)
            v += n * static_cast<long long>(std::ceil(static_cast<float>(minimum - v) / fn));
        else if (v > maximum)
            v += n * static_cast<long long>(std::floor(static_cast<float>(maximum - v) / fn));
    }
    // A reversed range has n of 0 or less, skips the wrapping and is just clamped. The clamp also
    // catches float rounding of the span count on very wide ranges.
    return static_cast<int>(ClampEitherOrder<long long>(v, minimum, maximum));
}

float NormalizeAngle(float degrees)
{
    float x = degrees;
    if (x < 0.0f)
        x += std::ceil(-x / 360.0f) * 360.0f;
    else if (x > 360.0f)
        x += std::floor((360.0f - x) / 360.0f) * 360.0f;
    else if (x == 360.0f)
        x -= 360.0f;
    return std::clamp(x, 0.0f, 360.0f);
}

int LerpInt(int a, int b, float t)
{
    const float v = static_cast<float>(a) + static_cast<float>(b - a) * t;
    // A t outside 0..1 stops at the nearer end, also when a is above b. From 10 to 20 at 0.25,
    // 12.5 rounds to 13.
    return ClampEitherOrder(Round(v), a, b);
}

unsigned short LerpUShort(unsigned short a, unsigned short b, float t)
{
    // The cast loses nothing, as LerpInt stays between its two ends.
    return static_cast<unsigned short>(LerpInt(a, b, t));
}

int PingPongInt(int a, int b, float t)
{
    if (t < 0.0f || t > 1.0f)
        t = 0.0f;
    // Rises from a to b in the first half and returns in the second: t = 0.75 gives u = 0.5, t = 1
    // is back at a.
    const float u = t <= 0.5f ? 2.0f * t : 1.0f - 2.0f * (t - 0.5f);
    return LerpInt(a, b, u);
}

float CyclePhase(float time, float period, float offset)
{
    if (time <= 0.0f || period <= 0.0f)
        return 0.0f;
    float p = time / period;
    // Only a positive offset makes the phase repeat; otherwise it stays at 1 after one period.
    // Time 30 with period 20 gives 1, but with offset 0.25 it gives 1.75 - 1 = 0.75.
    if (offset > 0.0f) {
        p += offset;
        p -= std::floor(p);
    }
    return std::clamp(p, 0.0f, 1.0f);
}

float DistanceSquared(const QPointF& a, const QPointF& b)
{
    const float dx = static_cast<float>(b.x() - a.x());
    const float dy = static_cast<float>(b.y() - a.y());
    return dx * dx + dy * dy;
}

float Distance(const QPointF& a, const QPointF& b)
{
    return std::sqrt(DistanceSquared(a, b));
}

int DistanceRounded(const QPoint& a, const QPoint& b)
{
    return Round(Distance(QPointF(a), QPointF(b)));
}

float AngleBetween(const QPointF& from, const QPointF& to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    if (std::fabs(dx) <= 1e-12 && std::fabs(dy) <= 1e-12)
        return 0.0f;
    const float radToDeg = static_cast<float>(180.0 / M_PI);
    // Screen y grows downward, hence -dy: a target straight above gives 90, one straight below
    // gives -90, which is normalized to 270.
    const float rad = static_cast<float>(std::atan2(-dy, dx));
    return NormalizeAngle(rad * radToDeg);
}

QPoint MinPoint(const QPoint& a, const QPoint& b)
{
    // Taken per axis, so the result may be neither input: (1,5) and (3,2) give (1,2).
    return QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
}

QPoint MaxPoint(const QPoint& a, const QPoint& b)
{
    return QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
}

QPoint ClampPoint(const QPoint& value, const QPoint& a, const QPoint& b)
{
    return QPoint(ClampEitherOrder(value.x(), a.x(), b.x()), ClampEitherOrder(value.y(), a.y(), b.y()));
}

QPointF ClampPointF(const QPointF& value, const QPointF& a, const QPointF& b)
{
    return QPointF(ClampEitherOrder(value.x(), a.x(), b.x()), ClampEitherOrder(value.y(), a.y(), b.y()));
}

void ClampRect(QRect& rect, const QRect& bounds)
{
    // QRect edges are inclusive, so a rectangle wholly outside shrinks to one column or row at the
    // border: 20..30 within 0..9 becomes 9..9.
    const int l = ClampEitherOrder(rect.left(), bounds.left(), bounds.right());
    const int r = ClampEitherOrder(rect.right(), bounds.left(), bounds.right());
    const int t = ClampEitherOrder(rect.top(), bounds.top(), bounds.bottom());
    const int b = ClampEitherOrder(rect.bottom(), bounds.top(), bounds.bottom());
    rect.setLeft(l);
    rect.setRight(r);
    rect.setTop(t);
    rect.setBottom(b);
}

QPoint ToPoint(const QPointF& point, bool round)
{
    if (round)
        return QPoint(Round(static_cast<float>(point.x())), Round(static_cast<float>(point.y())));
    return QPoint(SaturatingTrunc(point.x()), SaturatingTrunc(point.y()));
}

QSizeF ScaleToAspectF(const QSizeF& size, const QSizeF& aspectSource, int mode)
{
    QSizeF result = size;
    if (size.width() <= 0 || size.height() <= 0 || aspectSource.width() <= 0 || aspectSource.height() <= 0)
        return result;
    const float f = static_cast<float>(aspectSource.width() / aspectSource.height());
    if (mode == 1) {
        result.setHeight(size.width() / f);
    } else if (mode == 2) {
        result.setWidth(f * size.height());
    } else {
        // Shrinks one side only: 200x100 with a square source becomes 100x100, with a 4:1 source
        // 200x50.
        const float own = static_cast<float>(size.width() / size.height());
        if (f < own)
            result.setWidth(f * size.height());
        else if (f > own)
            result.setHeight(size.width() / f);
    }
    return result;
}

QSize ScaleToAspect(const QSize& size, const QSize& aspectSource, int mode)
{
    return ScaleToAspectF(QSizeF(size), QSizeF(aspectSource), mode).toSize();
}

bool RectExceedsSize(const QRect& rect, const QPoint& size)
{
    // Both sides must be strictly larger; size carries width in x and height in y.
    return rect.right() >= rect.left() && rect.bottom() >= rect.top() && rect.width() > size.x()
        && rect.height() > size.y();
}

bool RectCoversSize(const QRect& rect, const QSize& size)
{
    return rect.right() >= rect.left() && rect.bottom() >= rect.top() && rect.width() >= size.width()
        && rect.height() >= size.height();
}

bool RectFExceedsSize(const QRectF& rect, const QPointF& point)
{
    // The rectangle's position plays no part: the point is measured from its top left corner.
    return rect.width() > 0 && rect.height() > 0 && point.x() >= 0 && point.x() < rect.width()
        && point.y() >= 0 && point.y() < rect.height();
}

bool IsInsideSize(const QPoint& point, const QSize& size)
{
    return point.x() >= 0 && point.x() <= size.width() - 1 && point.y() >= 0 && point.y() <= size.height() - 1;
}

bool FuzzyEqualPoint(const QPointF& a, const QPointF& b)
{
    return FuzzyEqual(static_cast<float>(a.x()), static_cast<float>(b.x()))
        && FuzzyEqual(static_cast<float>(a.y()), static_cast<float>(b.y()));
}

QColor LerpColor(const QColor& from, const QColor& to, float t)
{
    return QColor(LerpInt(from.red(), to.red(), t), LerpInt(from.green(), to.green(), t),
                  LerpInt(from.blue(), to.blue(), t), LerpInt(from.alpha(), to.alpha(), t));
}

QColor PingPongColor(const QColor& a, const QColor& b, float t)
{
    return QColor(PingPongInt(a.red(), b.red(), t), PingPongInt(a.green(), b.green(), t),
                  PingPongInt(a.blue(), b.blue(), t), PingPongInt(a.alpha(), b.alpha(), t));
}

int ColorDistance(const QColor& a, const QColor& b)
{
    // Alpha is left out, so the range is 0..765.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QColor NormalizeColorBrightness(const QColor& color)
{
    QColor result = color;
    // only plain RGB colours are scaled (an RGB colour converts to itself)
    if (color.convertTo(QColor::Rgb) != color)
        return result;
    const float r = color.redF();
    const float g = color.greenF();
    const float b = color.blueF();
    const float m = std::max(r, std::max(g, b));
    if (m > 0.0f) {
        // Fractions (0.5, 0.25, 0) become (1, 0.5, 0). Alpha is passed on because setRgbF would
        // otherwise make the colour opaque.
        result.setRgbF(std::clamp(r / m, 0.0f, 1.0f), std::clamp(g / m, 0.0f, 1.0f), std::clamp(b / m, 0.0f, 1.0f),
                       color.alphaF());
    }
    return result;
}

} // namespace Helper
