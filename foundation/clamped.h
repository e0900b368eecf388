#pragma once
// Values that always stay inside their own range, and points and rectangles
// made of them. Tool windows keep relative positions (0..1 of the image) in
// them so no later arithmetic can push an edge outside the image.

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

// The integer rectangle: left, top, right, bottom, each with its own range.
class CClampedRect
{
public:
    CClampedRect() = default;

    // Every edge bounded by the given rectangle (left/right by its columns,
    // top/bottom by its rows), values clamped again.
    void SetRange(const QRect& bounds)
    {
        m_Left.SetRange(bounds.left(), bounds.right());
        m_Right.SetRange(bounds.left(), bounds.right());
        m_Top.SetRange(bounds.top(), bounds.bottom());
        m_Bottom.SetRange(bounds.top(), bounds.bottom());
    }
    void Set(int left, int top, int right, int bottom)
    {
        m_Left.Set(left);
        m_Top.Set(top);
        m_Right.Set(right);
        m_Bottom.Set(bottom);
    }
    // Inclusive right and bottom, as QRect keeps them.
    QRect GetRect() const { return QRect(QPoint(m_Left.Get(), m_Top.Get()), QPoint(m_Right.Get(), m_Bottom.Get())); }

    CClampedInt m_Left;
    CClampedInt m_Top;
    CClampedInt m_Right;
    CClampedInt m_Bottom;
};

} // namespace Helper
