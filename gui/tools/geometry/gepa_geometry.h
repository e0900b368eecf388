#pragma once
// The geometry painter's shapes: one set of eight values per slot, the slot
// object with its interaction state and eight handles, and the editing
// operations on the 32 geos of the view. Positions and radii are fractions
// of the image; pixel positions are those of the view's image rectangle.

#include "foundation/clamped.h"

#include <QObject>
#include <QPoint>

#include <array>

class CGeometryLabel;
class HDRPositionPicker;
class QPainter;

namespace GePa {

constexpr int c_iGeometryCount = 32;
constexpr int c_iGeometryValues = 8;

enum EGeometryDirection
{
    eGD_NONE = 0,
    eGD_POSITIVE = 1,
    eGD_NEGATIVE = 2
};

enum EGeometryState
{
    eGS_IDLE = 0,
    eGS_HOVERED = 1,
    eGS_SELECTED = 2,
    eGS_MOVING = 3,
    eGS_RESIZING = 4
};

enum EHandleSide
{
    eHS_LEFT = 1,
    eHS_TOP = 2,
    eHS_RIGHT = 4,
    eHS_BOTTOM = 8
};

// One shape; every value but the direction stays within 0..1.
struct SGeometrySet
{
    EGeometryDirection eDirection = eGD_NONE;
    Helper::CClampedFloat fRadiusXRel;
    Helper::CClampedFloat fRadiusYRel;
    Helper::CClampedFloat fHardness;
    Helper::CClampedFloat fShape;
    Helper::CClampedFloat fStrength;
    Helper::CClampedFloat fPosXRel;
    Helper::CClampedFloat fPosYRel;

    bool IsUsed() const { return eDirection != eGD_NONE; }
    // Direction as 0, 1 or 2, then the seven values.
    void ToFloats(float* values) const;
    // The reverse: a direction that does not round to 1 or 2 empties the set;
    // values that are not finite count as 0.
    void FromFloats(const float* values);
};

// The bounding box of a slot in view pixels; empty without an image.
struct SGeometryBox
{
    int iLeft = 0;
    int iTop = 0;
    int iRight = -1;
    int iBottom = -1;
    bool IsEmpty() const { return iRight < iLeft || iBottom < iTop; }
    bool Contains(const QPoint& p) const
    {
        return !IsEmpty() && p.x() >= iLeft && p.x() <= iRight && p.y() >= iTop && p.y() <= iBottom;
    }
};

class CGeometry;

struct SGeometryHandle
{
    int iSides = 0;
    bool bVisible = false;
    bool bHovered = false;
    bool bDragging = false;
    QPoint ptPos;
    QPoint ptOffset;

    void Reset();
    // Position and visibility at the slot's box around centre c within the
    // image rectangle.
    void Place(const SGeometryBox& box, const QPoint& c, const Helper::CClampedRect& image, bool large);
    // Hover radius: half the distance to the centre line and to the
    // neighbouring visible handles, within 10..30 (12..36 on a large screen).
    int HitRadius(const CGeometry& owner, const QPoint& c, bool large) const;
    void Draw(QPainter& painter, bool large) const;
};

// The handle order: corners top-left, top-right, bottom-right, bottom-left,
// then the middles of the left, top, right and bottom sides.
constexpr std::array<int, 8> c_aHandleSides = {3, 6, 12, 9, 1, 2, 4, 8};

class CGeometry : public QObject
{
    Q_OBJECT

public:
    CGeometry(int index, CGeometryLabel* view);
    ~CGeometry() override;

    void Clear();
    void Load(const HDRPositionPicker* picker);
    void Store(HDRPositionPicker* picker) const;
    void InitNew(bool positive);
    void CopyFrom(const CGeometry& other);
    // The eight values at position 8 x index of a 256-float row.
    void WriteOverlay(float* row) const;

    bool IsUsed() const { return m_Set.IsUsed(); }
    bool IsSelected() const { return m_eState >= eGS_SELECTED; }

    // Pixel mapping against the view's image rectangle.
    QPoint GetCentrePx() const;
    QPoint GetHalfExtentPx() const;
    SGeometryBox GetBoxPx() const;
    void SetCentreFromPx(const QPoint& p);
    void SetRadiiFromPx(int hx, int hy);
    void PlaceHandles();

    // Mouse edits in view pixels.
    void OnMousePress(const QPoint& pos, Qt::MouseButton button);
    void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons);
    void OnMouseRelease(const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons);
    void ClearHandleHover();

    void Draw(QPainter& painter, float phase) const;
    QColor GetDirectionColor() const;

    int m_iIndex;
    CGeometryLabel* m_pView;
    EGeometryState m_eState = eGS_IDLE;
    QPoint m_ptDragOffset;
    std::array<SGeometryHandle*, 8> m_apHandles{};
    SGeometrySet m_Set;

signals:
    void SigUpdateGeometry();
    void SigSelectionChanged();

private:
    const Helper::CClampedRect& ImageRect() const;
    bool Large() const;
    void HandleMouseMove(SGeometryHandle& h, const QPoint& pos, Qt::MouseButtons buttons);
    void DrawOutline(QPainter& painter) const;
    void DrawRadii(QPainter& painter) const;
    void DrawCentre(QPainter& painter, float phase) const;
};

using GeometrySlots = std::array<CGeometry*, c_iGeometryCount>;

void SetAllIdle(const GeometrySlots& geos);
void AddGeometry(const GeometrySlots& geos, bool positive);
void SelectGeometry(const GeometrySlots& geos, int index);
void SelectOtherGeometry(const GeometrySlots& geos, bool next);
void InvertGeometry(const GeometrySlots& geos, int index);
void InvertSelectedGeometry(const GeometrySlots& geos);
void InvertAllGeometries(const GeometrySlots& geos);
void DuplicateSelectedGeometry(const GeometrySlots& geos);
void DeleteSelectedGeometry(const GeometrySlots& geos);
int CountUsedGeometries(const GeometrySlots& geos);
// The lowest selected slot, -1 when none is.
int SelectedGeometry(const GeometrySlots& geos);
SGeometrySet GetSelectedSet(const GeometrySlots& geos);

} // namespace GePa
