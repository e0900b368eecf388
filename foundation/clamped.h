#pragma once
// Values that always stay inside their own range, and points and rectangles
// made of them. Tool windows keep relative positions (0..1 of the image) in
// them so no later arithmetic can push an edge outside the image.

#include "foundation/helper_math.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

namespace Helper {

// A value with a range; the bounds may be given in either order.
template <typename T>
class TClampedValue
{
public:
    T Set(T v)
    {
        if (m_Max >= m_Min)
            m_Value = v < m_Min ? m_Min : (v > m_Max ? m_Max : v);
        else
            m_Value = v < m_Max ? m_Max : (v > m_Min ? m_Min : v);
        return m_Value;
    }
    // New bounds; the value is clamped into them again.
    void SetRange(T minimum, T maximum)
    {
        m_Min = minimum;
        m_Max = maximum;
        Set(m_Value);
    }
    T Get() const { return m_Value; }
    T GetMin() const { return m_Min; }
    T GetMax() const { return m_Max; }
    operator T() const { return m_Value; }

protected:
    // Range 0 to 0 and value 0, then range 0 to 1 and the value clamped.
    explicit TClampedValue(T v)
    {
        SetRange(T(0), T(1));
        Set(v);
    }

    T m_Value{0};
    T m_Min{0};
    T m_Max{0};
};

class CClampedFloat : public TClampedValue<float>
{
public:
    CClampedFloat() : TClampedValue<float>(0.0f) {}
    CClampedFloat(float v) : TClampedValue<float>(v) {}
};

class CClampedInt : public TClampedValue<int>
{
public:
    CClampedInt() : TClampedValue<int>(0) {}
    CClampedInt(int v) : TClampedValue<int>(v) {}
};

class CClampedPointF
{
public:
    CClampedPointF() = default;
    CClampedPointF(float x, float y) { Set(x, y); }

    void Set(float x, float y)
    {
        m_X.Set(x);
        m_Y.Set(y);
    }
    float X() const { return m_X.Get(); }
    float Y() const { return m_Y.Get(); }
    QPointF ToPointF() const { return QPointF(m_X.Get(), m_Y.Get()); }

    CClampedFloat m_X;
    CClampedFloat m_Y;
};

class CClampedRectF
{
public:
    CClampedRectF() = default;

    void Set(float left, float top, float right, float bottom)
    {
        m_TopLeft.m_X.Set(left);
        m_TopLeft.m_Y.Set(top);
        m_BottomRight.m_X.Set(right);
        m_BottomRight.m_Y.Set(bottom);
    }
    float Left() const { return m_TopLeft.X(); }
    float Top() const { return m_TopLeft.Y(); }
    float Right() const { return m_BottomRight.X(); }
    float Bottom() const { return m_BottomRight.Y(); }
    QRectF ToRectF() const { return QRectF(QPointF(Left(), Top()), QPointF(Right(), Bottom())); }

    CClampedPointF m_TopLeft;     // left, top
    CClampedPointF m_BottomRight; // right, bottom
};

// A clamped integer whose range starts as 0..0.
class CClampedCoord : public TClampedValue<int>
{
public:
    CClampedCoord() : TClampedValue<int>(0) { SetRange(0, 0); }
};

// Two clamped integers, x then y.
class CClampedPoint
{
public:
    CClampedPoint() = default;

    // Both values back to 0, each clamped into its range.
    void Reset()
    {
        m_X.Set(0);
        m_Y.Set(0);
    }
    int X() const { return m_X.Get(); }
    int Y() const { return m_Y.Get(); }

    CClampedCoord m_X;
    CClampedCoord m_Y;
};

// The pixel rectangle: a top-left point and a bottom-right one, each side
// with its own range (bounds in either order).
class CClampedRect
{
public:
    CClampedRect() = default;

    // Every edge bounded by the given rectangle (left/right by its columns,
    // top/bottom by its rows), values clamped again.
    void SetRange(const QRect& bounds)
    {
        SetHorizontalRange(bounds.left(), bounds.right());
        SetVerticalRange(bounds.top(), bounds.bottom());
    }
    void Set(int left, int top, int right, int bottom)
    {
        SetLeft(left);
        SetTop(top);
        SetRight(right);
        SetBottom(bottom);
    }
    void SetLeft(int v) { m_TopLeft.m_X.Set(v); }
    void SetTop(int v) { m_TopLeft.m_Y.Set(v); }
    void SetRight(int v) { m_BottomRight.m_X.Set(v); }
    void SetBottom(int v) { m_BottomRight.m_Y.Set(v); }
    void SetHorizontalRange(int minimum, int maximum)
    {
        m_TopLeft.m_X.SetRange(minimum, maximum);
        m_BottomRight.m_X.SetRange(minimum, maximum);
    }
    void SetVerticalRange(int minimum, int maximum)
    {
        m_TopLeft.m_Y.SetRange(minimum, maximum);
        m_BottomRight.m_Y.SetRange(minimum, maximum);
    }
    // Left and top to their range's min, right and bottom to their max, as stored.
    void SetToFullRange()
    {
        m_TopLeft.m_X.Set(m_TopLeft.m_X.GetMin());
        m_TopLeft.m_Y.Set(m_TopLeft.m_Y.GetMin());
        m_BottomRight.m_X.Set(m_BottomRight.m_X.GetMax());
        m_BottomRight.m_Y.Set(m_BottomRight.m_Y.GetMax());
    }
    // The current rectangle becomes the range of every side.
    void LimitRangesToValues()
    {
        const int l = Left(), t = Top(), r = Right(), b = Bottom();
        SetHorizontalRange(l, r);
        SetVerticalRange(t, b);
    }
    // The relative rectangle rel mapped into the pixel rectangle pixels; the
    // result's ranges are pixels' left and top ranges.
    static CClampedRect FromRelative(const CClampedRect& pixels, const CClampedRectF& rel)
    {
        CClampedRect out;
        out.SetHorizontalRange(pixels.m_TopLeft.m_X.GetMin(), pixels.m_TopLeft.m_X.GetMax());
        out.SetVerticalRange(pixels.m_TopLeft.m_Y.GetMin(), pixels.m_TopLeft.m_Y.GetMax());
        const int w = pixels.Width() > 0 ? pixels.Width() : 0;
        const int h = pixels.Height() > 0 ? pixels.Height() : 0;
        out.Set(pixels.Left() + Round(float(w) * rel.Left()), pixels.Top() + Round(float(h) * rel.Top()),
                pixels.Left() + Round(float(w) * rel.Right()), pixels.Top() + Round(float(h) * rel.Bottom()));
        return out;
    }

    int Left() const { return m_TopLeft.m_X.Get(); }
    int Top() const { return m_TopLeft.m_Y.Get(); }
    int Right() const { return m_BottomRight.m_X.Get(); }
    int Bottom() const { return m_BottomRight.m_Y.Get(); }
    int Width() const { return Right() - Left(); }
    int Height() const { return Bottom() - Top(); }
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    bool SameValues(const CClampedRect& o) const
    {
        return Left() == o.Left() && Top() == o.Top() && Right() == o.Right() && Bottom() == o.Bottom();
    }
    // Corners (left, top) and (right, bottom), inclusive as QRect keeps them.
    QRect GetRect() const { return QRect(QPoint(Left(), Top()), QPoint(Right(), Bottom())); }

    CClampedPoint m_TopLeft;     // left, top
    CClampedPoint m_BottomRight; // right, bottom
};

} // namespace Helper
