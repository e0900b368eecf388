#pragma once
// One on-image handle of a 3D light: its centre and ring in view pixels, the
// hover and drag states, the drag that moves the light or changes its radius
// in the selected 3D mask's effect record, and its drawing (sphere outline,
// ring, centre and, for a circle the view cannot show, an arrow at the view's
// border). A plain class owned by the image view; GUI thread only.

#include <QColor>
#include <QPoint>
#include <QPointF>

class CSePa_Image;
class QPainter;
class QRect;
struct SSePa_MaskEffectParam;

class CSePa_LightHandle
{
public:
    enum EDragState
    {
        eDRAG_NONE = 0,
        eDRAG_OVER_CENTER = 1,
        eDRAG_OVER_RING = 2,
        eDRAG_CENTER = 3,
        eDRAG_RING = 4,
    };
    // Pointer distance in view pixels that still hits the centre or the ring.
    static constexpr int kHitDistance = 15;
    // Smallest ring radius in view pixels at the smallest zoom, times two.
    static constexpr int kMinRadiusPx = 30;

    CSePa_LightHandle(CSePa_Image* image, int index) : m_pImage(image), m_iIdx(index) {}

    // The selected mask's effect record when it is the 3D record, its layer
    // is on and the index names a light; else null.
    SSePa_MaskEffectParam* GetEffect() const;

    QPoint GetCenter() const;
    // Ring radius in view pixels; 0 outside the 3D context.
    int GetRadius() const;
    int GetDistance(const QPoint& point) const;
    // Both false outside the 3D context.
    bool IsOnCenter(const QPoint& point) const;
    bool IsOnRing(const QPoint& point) const;
    QColor GetColor() const;
    bool IsLightActive() const;
    bool IsSelected() const;
    bool IsShown() const;
    // Whether the view (shrunk by 10) shows none of the ring: the circle lies
    // outside it or covers it completely.
    bool IsRimHidden(const QRect& rect) const;

    // Radius bounded to the smallest ring .. 1, position to 0..1.
    void Clamp();
    // The selected light only; m_bChanged when the stored value changes.
    void Move(const QPoint& point);
    void SetRadius(int pixels);

    // Hovering (not dragging) ends.
    void ClearHover();
    void OnMouseMove(const QPoint& point);
    void OnMousePress(const QPoint& point);
    void OnMouseRelease(const QPoint& point);

    // Everything below only while IsShown.
    void Draw(QPainter& painter, const QRect& rect) const;
    void DrawSphere(QPainter& painter) const;
    void DrawRing(QPainter& painter) const;
    void DrawCenter(QPainter& painter) const;
    void DrawArrow(QPainter& painter, const QPointF& tip, const QPointF& towards) const;

    CSePa_Image* m_pImage = nullptr;
    int m_iIdx = 0;
    bool m_bHighlighted = false;
    bool m_bChanged = false;
    bool m_bVisible = true;
    int m_iDragMode = eDRAG_NONE;
    int m_iRingOffset = 0;
    QPoint m_pntGrabOffset{0, 0};
    // Where the drag started: a release there changes nothing.
    QPoint m_pntPress{-1, -1};

private:
    // 3D context, active light and visible handle.
    bool TakesMouse() const;
};
