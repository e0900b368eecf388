#pragma once
// The colour module's large picture: the result at preview size, zoomed and
// panned, the input while the right button is held, the pickable or the
// modified mask over it, and the place where layers pick their colours
// (from the photo, or from a colour wheel for the destination colour).

#include "foundation/helper_buffers.h"
#include "gui/widgets/gui_labels.h"

#include <QImage>
#include <QLabel>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace ColorModule {

class CImageControls;

class CImage : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    // Magnifier: the 7 x 7 pixels around the cursor, 141 x 141 on screen.
    class CNestedCursorZoomLabel : public QLabel
    {
    public:
        explicit CNestedCursorZoomLabel(CImage* image);
        void Refill(const QPointF& pos);

        CImage* m_pImage;
        QImage m_ZoomImage;

    protected:
        void paintEvent(QPaintEvent* event) override;
    };

    CImage(CImageControls* controls, QWidget* parent);
    ~CImage() override;

    void Init();
    void Update(unsigned int uiUpdateFlags);
    void CleanUp();

    void CalcGeometry();
    void SetZoom(const QPointF& centre, float zoom);
    float GetMaxZoom() const;
    float GetZoomForPixelScale(float n) const;
    float GetZoomRel() const;
    void SetZoomRel(float t);

    bool IsOnImage(const QPointF& pos) const;
    QPointF ToImagePosRel(const QPointF& pos) const;
    QPoint ToImagePixel(const QPointF& rel) const;
    bool IsPickable(const QPointF& rel) const;

    bool UpdateImage();
    bool GeneratePickableMask();
    bool GenerateModifiedMask();
    bool UpdateMaskImage();
    // The hue/saturation wheel of the destination pick; a view without area
    // keeps the old picture.
    bool CreateColorWheelImage();
    void UpdateCursor();
    void UpdateCursorZoom();

    CImageControls* m_pImageControls = nullptr;
    Helper::CARGB32Buffer m_bufImage;
    Helper::CMono16Buffer m_bufMask;
    Helper::CARGB32Buffer m_bufMaskImage;
    Helper::CARGB32Buffer m_bufColorWheel;
    QImage m_Image;
    QImage m_MaskImage;
    QImage m_ColorWheelImage;
    bool m_bMouseOnImage = false;
    bool m_bShowOriginal = false;
    bool m_bPanning = false;
    bool m_bPanned = false;
    bool m_bColorWheelMode = false;
    float m_fZoom = 1.0f;
    float m_fKeptZoom = -1.0f;
    float m_fPixelScale = 1.0f;
    QPointF m_pntMousePos;
    QPointF m_pntImageOffset;
    QPointF m_pntZoomCenterRel{0.5, 0.5};
    QSizeF m_sizeFitRatio{1.0, 1.0};
    QPointF m_pntPressPosRel;
    QRectF m_rectImage;
    QRectF m_rectZoomAreaRel;
    CNestedCursorZoomLabel* m_pCursorZoomLabel = nullptr;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);
    void SigSetZoomArea(QRectF fRectZoomAreaRel);
    void SigSetSrcColor(QColor color, QPointF pos);
    void SigSetDstColor(QColor color, QPointF pos);
    void SigMouseColor(bool bVisible, QColor color);

public slots:
    void OnSetZoomCenter(QPointF fPntCenterRel);
    void OnDoubleClick(QPointF rfPntPos);
    void OnWheel(int iDelta);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoom1To1();
    void OnSaveModifiedMask();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool PickingSrc() const;
    bool PickingDst() const;
    void ZoomBy(float factor);
    void ToggleZoom(const QPointF& pos);
    bool ReadPixel(const QPointF& rel, QColor* color) const;
};

} // namespace ColorModule
