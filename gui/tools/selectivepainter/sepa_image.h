#pragma once
// The selective painter's image view: the painter's result zoomed and panned,
// the conversions between widget, relative and image-pixel positions, the
// zoom area the radar outlines, the brush cursor rectangle, the override
// cursor and the ten 3D-light handles. GUI thread only.

#include "foundation/helper_buffers.h"
#include "foundation/helper_rectf.h"
#include "foundation/pixel_layouts.h"
#include "gui/tools/selectivepainter/sepa_light_handle.h"
#include "gui/widgets/gui_labels.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSizeF>

class CSelectivePainter;
class CShortcutManager;
class QCursor;
class QPainter;
class QLineF;

class CSePa_Image : public GUI::iCBaseLabel
{
    Q_OBJECT

public:
    static constexpr int kLightCount = 10;
    static constexpr float kZoomStepIn = 1.1f;
    static constexpr float kZoomStepOut = 0.9090909f;

    explicit CSePa_Image(CSelectivePainter* owner, QWidget* parent = nullptr);
    ~CSePa_Image() override;

    // Every member back to its fresh value; buffer and handles stay.
    void ResetView();
    void UpdateGeometry();
    void SetZoom(const QPointF& center, float zoom);
    float GetMaxZoom() const;
    float GetZoomForPixelScale(float pixelScale) const;
    float GetZoomRel() const;
    void SetZoomRel(float t);
    float GetScaleToImage(const QSize& size) const;
    QRect GetVisibleImageRect() const;

    QPoint RelToPixel(const QPointF& rel, bool withZoom) const;
    QPointF PixelToRel(const QPoint& pixel, bool withZoom) const;
    QPointF WidgetToRelPos(const QPoint& position) const;
    QPoint WidgetToImagePos(const QPoint& position) const;

    float GetReferenceLength() const;
    int LengthRelToPixel(float length, bool withZoom) const;
    float PixelToLengthRel(int pixels, bool withZoom) const;
    float PixelToLengthRelAtFit(int pixels) const;
    static QPointF GetBorderIntersection(const QRectF& inner, const QLineF& line, const QRectF& border);

    void SetMousePos(const QPoint& position);
    // Rebuilds the display image from the painter's result (or, while the
    // right button shows the unedited image, from the main window's image).
    void UpdateDisplayImage();
    // The same from a given 16-bit RGB image; an invalid one changes nothing.
    void UpdateDisplayImageFrom(const Helper::SImageDataRef& source);
    // Display buffer and image gone, view reset (a new image in the window).
    void ClearDisplayImage();

    void UpdateBrushCursorRect();
    QRegion GetBrushCursorRegion() const;
    void UpdateCursor();
    static void SetOverrideCursor(const QCursor& cursor);
    static void RestoreOverrideCursor();

    bool IsAnyLightHandleActive() const;
    bool IsAnyLightHandleHighlighted() const;
    bool IsAnyLightHandleChanged() const;
    CSePa_LightHandle* GetLightHandle(int index) const;

    // The window's answer to SigUpdate: bit 4 prepares (and during a stroke
    // commits) the brush at the cursor in the brush modes, 8 previews a pick
    // at the cursor, 1 rebuilds the display image, 32 without 1 repaints
    // only the brush; the light handles are bounded and the cursor, brush
    // rectangles and view brought up to date every time.
    void Update(quint32 flags);
    // A valid selection in a prepared mask container, no pan and no paint
    // mode: the light handles are drawn and take the mouse.
    bool IsLightMode() const;
    CSelectivePainter* GetOwner() const { return m_pOwner; }
    bool IsPanning() const { return m_bPanning; }
    bool IsPanMoved() const { return m_bPanMoved; }
    const QPoint& GetLastPressPos() const { return m_pntLastPress; }

    // Read access for the window's handlers.
    float GetZoom() const { return m_fZoom; }
    float GetDisplayScale() const { return m_fDisplayScale; }
    float GetFitScale() const { return m_fFitScale; }
    const QPointF& GetZoomCenterRel() const { return m_fPntZoomCenterRel; }
    const Helper::CRectF& GetZoomAeraRel() const { return m_fRectZoomAeraRel; }
    const QRect& GetDisplayRect() const { return m_rectDisplay; }
    const QPoint& GetMousePos() const { return m_pntMouse; }
    const QPoint& GetOffset() const { return m_pntOffset; }
    const QRect& GetCursorRect() const { return m_rectCursor; }
    const QImage& GetDisplayImage() const { return m_imgDisplay; }
    QSize GetImageSize() const { return m_imgDisplay.size(); }
    bool IsShowingUnedited() const { return m_bShowUnedited; }
    void SetShowUnedited(bool show) { m_bShowUnedited = show; }

signals:
    void SigImageEntered();
    void SigUpdate(quint32 flags);
    void SigSetZoomAera(const Helper::CRectF& rectZoomAeraRel);

public slots:
    void OnSetZoomCenter(const QPointF& rfPntCenterRel);
    void OnDoubleClick(QPointF rfPntImageRel);
    void OnWheel(int iDelta);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoom1To1();
    void OnZoomMin();
    void OnHideOnMaskControls();
    void OnShowOnMaskControls();
    void OnHighlightLight(int iIdx);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int PainterMode() const;
    int PainterBlockState() const;
    bool IsZoomBlocked() const { return !isVisible(); }
    void SetLightHandlesVisible(bool visible);
    void StartPan(const QPoint& position);
    void DrawImageLayers(QPainter& painter);
    void DrawBrushCursor(QPainter& painter);
    void DrawLightHandles(QPainter& painter);

    CSelectivePainter* m_pOwner = nullptr;
    bool m_bPanning = false;
    bool m_bPanMoved = false;
    bool m_bShowUnedited = false;
    float m_fZoom = 1.0f;
    float m_fDisplayScale = 1.0f;
    float m_fFitScale = 1.0f;
    QPoint m_pntMouse{-1, -1};
    QPoint m_pntPanStart{0, 0};
    QPointF m_fPntPanRel{0.0, 0.0};
    QPointF m_fPntZoomCenterRel{0.5, 0.5};
    QSizeF m_fSizeAreaToFit{1.0, 1.0};
    QPoint m_pntHover{-1, -1};
    QPoint m_pntOffset{0, 0};
    QPoint m_pntLastPress{-1, -1};
    QRect m_rectDisplay;
    Helper::CRectF m_fRectZoomAeraRel;
    QRect m_rectCursorPrev;
    QRect m_rectCursor;
    QImage m_imgDisplay;
    Helper::CARGB32Buffer m_bufDisplay;
    CSePa_LightHandle* m_pLightHandles[kLightCount] = {};
};

// Connects the shortcuts "zoomIn", "zoomOut" and "zoom1To1" of the manager's
// current group to the target's OnZoomIn(), OnZoomOut() and OnZoom1To1().
// Nothing for a null manager or a target that is no widget.
void ConnectZoomShortcuts(QObject* target, CShortcutManager* manager);
