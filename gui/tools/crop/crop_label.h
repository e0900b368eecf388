#pragma once
// The crop window's preview: the picture, the crop rectangle with its nine
// handles, dragged with the mouse or moved with the keyboard. All
// coordinates are label pixels; sizes follow the window's handle unit u and
// no side gets below m = 12u + 4.

#include "foundation/clamped.h"
#include "gui/widgets/gui_labels.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>

class CCropWindow;
class CCropLabel;
class CCropSelection;
class QMouseEvent;
class QPainter;

struct SCropHandle
{
    enum EEdge
    {
        eLEFT = 1,
        eTOP = 2,
        eRIGHT = 4,
        eBOTTOM = 8,
        eMOVE = 16
    };

    CCropSelection* m_pOwner = nullptr;
    bool m_bEnabled = false;
    bool m_bHover = false;
    bool m_bDragging = false;
    int m_iEdges = 0;
    QPoint m_Position;
    QPoint m_DragOffset;

    void Clear()
    {
        m_bHover = false;
        m_bDragging = false;
        m_DragOffset = QPoint();
    }
};

class CCropSelection
{
public:
    // Handle order: top-left, top-right, bottom-right, bottom-left, top,
    // bottom, left, right, move.
    enum
    {
        eHANDLE_COUNT = 9,
        eMOVE_HANDLE = 8
    };

    explicit CCropSelection(CCropLabel* label);
    ~CCropSelection();
    CCropSelection(const CCropSelection&) = delete;
    CCropSelection& operator=(const CCropSelection&) = delete;

    void Reset();
    // Takes the picture's place; only while none is set up.
    void SetImageRect(const Helper::CClampedRect& area);
    Helper::CClampedRect InitialRect(const Helper::CClampedRect& image) const;
    void UpdateHandles();

    bool HasCrop() const;
    bool Contains(const QPoint& p) const;
    Helper::CClampedRectF GetRelativeRect() const;
    void SetRelativeRect(const Helper::CClampedRectF& rel);
    void MoveBy(const QPoint& delta);

    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);
    void Leave();
    void Paint(QPainter* painter);
    // Centre mark and diagonals, then section lines or the golden spiral, from
    // the window's settings.
    void PaintHelpLines(QPainter* painter);
    // One square of the spiral with its arc, then the rest of rect; type 0..3
    // is the side the square takes (left, top, right, bottom, unflipped).
    void PaintSpiralStep(QPainter* painter, int type, const QRect& rect, int depth);
    // The edges of rect (inclusive) not drawn before in this paint.
    void DrawRectEdges(QPainter* painter, const QRect& rect);

    bool IsImageEmpty() const { return m_rectImage.IsEmpty(); }
    int HandleUnit() const;
    int MinimumSide() const { return 12 * HandleUnit() + 4; }

    CCropLabel* m_pLabel;
    bool m_bEnabled = false;
    Helper::CClampedRect m_rectImage;     // right and bottom inclusive
    Helper::CClampedRect m_rectInitial;
    Helper::CClampedRect m_rectCrop;
    SCropHandle* m_pHandles[eHANDLE_COUNT];
    float m_fMinRatio = 1.0f;
    float m_fMaxRatio = 1.0f;
    int m_iSpiralOrientation = -1;
    QVector<int> m_vecDrawnX;
    QVector<int> m_vecDrawnY;

private:
    struct SRange
    {
        int lo;
        int hi;
    };
    struct SRanges
    {
        SRange left, top, right, bottom;
    };
    float Ratio() const;
    bool CenterCrop() const;
    SRanges DragRanges() const;
    void UpdateHover(const QPoint& pos, Qt::MouseButtons buttons);
    void DragTo(int active, const QPoint& pointer);
};

class CCropLabel : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    explicit CCropLabel(CCropWindow* window);
    ~CCropLabel() override;

    void SetImageArea(const Helper::CClampedRectF& rel);
    // The selection reset and the image area emptied: the next refresh
    // places the initial rectangle again.
    void ResetSelection();

    CCropWindow* m_pWindow;
    CCropSelection* m_pSelection;
    Helper::CClampedRect m_rectImageArea;
    // The preview the window composes, drawn at (2u, 2u); null before the first refresh.
    QImage m_Picture;
    // The image fitted into pw x ph in colour and in grey: what every crop's
    // preview is composed of. Rendered again only when the image (pointer,
    // size, a sample of its pixels), the picture size or the background
    // changed, or after DropLayers. False when there is no memory.
    bool UpdateLayers(const unsigned short* image, int w, int h, int pw, int ph);
    // m_Picture for the relative crop, from the layers; false without them.
    bool ComposePicture(const Helper::CClampedRectF& crop);
    // The next UpdateLayers renders again (the image may have changed in place).
    void DropLayers();
    // Picture and layers released.
    void ClearPicture();
    QImage m_PlainLayer;
    QImage m_GreyLayer;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnMoveSelection(int iIdx);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasPicture() const;

    // What the layers were rendered from.
    struct SLayerKey
    {
        const unsigned short* pImage = nullptr;
        int iWidth = 0;
        int iHeight = 0;
        int iPictureWidth = 0;
        int iPictureHeight = 0;
        unsigned int uiBackground = 0;
        quint64 uiSample = 0;
        bool operator==(const SLayerKey&) const = default;
    };
    SLayerKey m_LayerKey;
    bool m_bLayersValid = false;
};
