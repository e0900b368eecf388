/*
 * Keeps a zoom and a centre as the view's state and derives from them, in UpdateLayout, the
 * display rectangle on which painting, hit tests and coordinate conversions rest. Unit positions
 * are fractions of the image and radii fractions of its shorter side, so zooming leaves them
 * unchanged. Mouse events are mapped to image positions and passed to the units; a changed target
 * leads to a new source search for it and for units copying from that area. Results leave as
 * signals. The radar draws the label's visible part and sends back centres and wheel steps through
 * signals that fit the label's slots.
 */
#pragma once
// The stencil painter's zoomable image view, which owns the table of 500
// correction units and turns mouse actions into unit edits, and the radar
// overview with the part of the image the view shows.

#include "gui/tools/stencil/stencil_unit.h"
#include "gui/widgets/gui_labels.h"

#include <QPointF>
#include <QRectF>

// A forward declaration is enough, as only pointers to it are held here.
class CStencilPainter;

class CStencilLabel : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    enum { eMAX_STENCILS = 500 };

    explicit CStencilLabel(CStencilPainter* painter);
    ~CStencilLabel() override;

    // Zoom, pan and mouse state back to the start; the units stay.
    void Init();
    void UpdateLayout();
    bool IsEditable() const;
    float GetMaxZoom() const;
    void SetZoom(float zoom);
    float GetZoom() const { return m_fZoom; }
    void SetInitialZoom();
    void SetZoomFromSlider(float t);
    float GetZoomSliderPos() const;
    QPointF ToImagePos(const QPointF& point) const;
    QPointF ToWidgetPos(const QPointF& relative) const;
    float ToWidgetRadius(float radius) const;
    // The visible part of the image in relative coordinates.
    QRectF GetVisibleRect() const;
    QRectF GetDisplayRect() const { return m_rDisplay; }
    QSize ImageSize() const;

    // The table.
    void ResetAll();
    unsigned GetStencilCount() const;
    SStencilData GetStencilData(int i);
    void SetStencilData(int i, const SStencilData& data);
    CStencil* GetStencil(int i) const;
    int GetSelectedIndex() const;
    bool HasSelection() const { return GetSelectedIndex() != -1; }
    int GetHoveredIndex() const;
    void DeselectAll();
    void ClampAll();
    // Cleared, then every in-use slot in slot order.
    SStencilArrays* GetStencilArrays();

    // Editing.
    void FindBestMatch(int i);
    void UpdateOverlappingSources(int i);
    unsigned AddStencil(const QPointF& target);
    void SortByRadius();
    void DeleteSelected();
    void SelectOther(int i, bool next);
    void MoveSelected(const QPoint& offset);
    void UpdateHover(const QPointF& point, const QPointF& imagePos, bool held);
    void DrawStencils(QPainter& painter) const;
    void DrawNewStencilPreview(QPainter& painter) const;

    CStencilPainter* painter() const { return m_pPainter; }
    bool SourcesShown() const;
    bool IsComparing() const { return m_bRightButtonCompare; }
    bool IsPanning() const { return m_bPanning; }
    QPointF ZoomCenter() const { return m_fPntZoomCenter; }

signals:
    void SigUpdate();
    void SigSetNewStencil(bool bState);
    void SigToggleBestMatch();
    // Emitted when the units or the compare state change what the shown image should contain,
    // while SigUpdate also follows mere pointer moves.
    void SigCreatePixmap();

public slots:
    void OnSetZoomCenter(QPointF rfPosRel);
    void OnWheel(int iDelta, QPoint rPos);
    void OnZoomIn();
    void OnZoomOut();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TakeMouse(const QPointF& point);

    CStencilPainter* m_pPainter;
    float m_fZoom = 1.0f;
    bool m_bPanning = false;
    bool m_bMouseInView = false;
    bool m_bRightButtonCompare = false;
    // The image point shown in the middle of the view, as a fraction; it may be out of range until
    // UpdateLayout limits it.
    QPointF m_fPntZoomCenter = QPointF(0.5, 0.5);
    double m_dRatioX = 1.0;
    double m_dRatioY = 1.0;
    QPointF m_fPntMouse;
    // The last pointer position handled while panning, not where the drag began.
    QPointF m_fPntPanStart;
    QRectF m_rImage;
    // The whole zoomed image, which may extend far beyond the view; empty means there is no valid
    // layout.
    QRectF m_rDisplay;
    // Lowest allowed centre and the span above it; 0.5 and 0 when the image fits the view on that
    // axis.
    double m_dCenterMinX = 0.0;
    double m_dCenterMinY = 0.0;
    double m_dCenterRangeX = 0.0;
    double m_dCenterRangeY = 0.0;
    QPointF m_fPntMouseImage;
    SStencilData m_Fallback;
    // Owned units; those in use must fill the front without gaps, in falling radius after a sort.
    CStencil* m_apStencils[eMAX_STENCILS] = {};
    // Scratch copy for the engine, rebuilt on each GetStencilArrays call.
    SStencilArrays m_Arrays;
};

class CStencilPainterRadarLabel : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    explicit CStencilPainterRadarLabel(CStencilPainter* painter);
    ~CStencilPainterRadarLabel() override;

    void UpdateLayout();
    QPointF ToImagePos(const QPointF& point) const;
    QRectF ToRadarRect(const QRectF& relative) const;
    QRectF GetDisplayRect() const { return m_rDisplay; }

signals:
    void SigSetZoomCenter(QPointF);
    void SigWheel(int, QPoint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CStencilPainter* m_pPainter;
    // True between press and release, so that moves count as dragging.
    bool m_bPressed = false;
    QRectF m_rContents;
    QRectF m_rImage;
    QRectF m_rDisplay;
};
