#pragma once
// The stencil painter's correction units: the unit record, one table slot with
// its two draggable centres, and the flat arrays handed to the engine. All
// positions are relative image coordinates; the radius is a fraction of the
// shorter image side.

#include <QPen>
#include <QPointF>

class CStencil;
class CStencilLabel;
class QPainter;
class QSettings;

// One correction unit: a soft disc copied from the source to the target centre.
struct SStencilData
{
    bool bFindBestMatch = true;
    float fRadiusRel = 0.025f;
    float fOpacity = 1.0f;
    QPointF fPntDstPosRel = QPointF(0.5, 0.5);
    QPointF fPntSrcPosRel = QPointF(0.5, 0.5);

    // The five keys in the current group; Load keeps the current values for
    // absent keys.
    void Save(QSettings& settings) const;
    void Load(QSettings& settings);
};

// Radius limits of a unit.
constexpr float c_fStencilMinRadius = 0.009f;
constexpr float c_fStencilMaxRadius = 0.05f;

// A unit the engine can take: a non-finite value becomes its default, the
// radius is kept within the limits and both centres within 0..1.
SStencilData SanitizedStencil(const SStencilData& data);

// The units as the engine takes them, in slot order.
struct SStencilArrays
{
    enum { eSIZE = 500 };
    unsigned int uCount = 0;
    float afDstX[eSIZE] = {};
    float afDstY[eSIZE] = {};
    float afSrcX[eSIZE] = {};
    float afSrcY[eSIZE] = {};
    float afRadius[eSIZE] = {};

    void Clear();
};

// One draggable centre of a unit.
class CStencilHandle
{
public:
    enum EType
    {
        eHT_DST = 1,
        eHT_SRC = 2
    };

    CStencilHandle(CStencil* stencil, EType type);

    void Reset();
    QPointF GetCentre() const;
    void SetCentre(const QPointF& centre);
    // Hover test at a widget point; a selected handle follows a held button.
    void Update(const QPointF& point, const QPointF& imagePos, bool held);
    // Selects a hovered handle (grab offset from the press), deselects others.
    void Press(const QPointF& imagePos);
    QPen GetPen() const;
    void Draw(QPainter& painter) const;

    CStencil* m_pStencil;
    EType m_eType;
    bool m_bHovered = false;
    bool m_bSelected = false;
    QPointF m_fPntGrabOffset;
};

// One slot of the table; owns its two handles.
class CStencil
{
public:
    explicit CStencil(CStencilLabel* view);
    ~CStencil();
    CStencil(const CStencil&) = delete;
    CStencil& operator=(const CStencil&) = delete;

    void Reset();
    // Keeps an in-use unit inside an image of width x height pixels.
    void Clamp(int width, int height);
    // m_bInUse, then the unit's keys, in the current group.
    void Export(QSettings& settings) const;
    void Import(QSettings& settings);
    // 0 none, 1 target, 2 source (also when both are hovered).
    int GetHoveredHandle() const;
    bool IsHovered() const;
    bool IsSelected() const;
    void Deselect();
    // Takes data and use of another slot.
    void CopyFrom(const CStencil& other);
    void Press(const QPointF& imagePos);
    QPen GetPen() const;
    void Draw(QPainter& painter) const;

    CStencilLabel* m_pView;
    bool m_bInUse = false;
    SStencilData m_Data;
    CStencilHandle* m_pDstHandle;
    CStencilHandle* m_pSrcHandle;
};
