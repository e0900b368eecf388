#pragma once
// The colour module's overview ("radar"): a thumbnail of the whole input
// image with a frame around the part the image view shows. Dragging moves
// that part, the mouse wheel zooms it.

#include "foundation/helper_buffers.h"
#include "gui/widgets/gui_labels.h"

#include <QImage>
#include <QRectF>

namespace ColorModule {

class CRadarControls;

class CRadarImage : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    CRadarImage(CRadarControls* controls, QWidget* parent);
    ~CRadarImage() override;

    void Init();
    // Rebuilds the thumbnail from the input image; false when nothing was
    // made (no image, no area, a fitted side below 1: the old one stays).
    bool UpdateImage();
    void CleanUp();
    // A widget position relative to the thumbnail; (-1, -1) without one.
    QPointF ToThumbnailPos(const QPointF& p) const;
    // The frame of the shown part in widget coordinates; empty without a
    // thumbnail.
    QRectF ZoomFrame() const;

    CRadarControls* m_pRadarControls = nullptr;
    bool m_bDragging = false;
    Helper::CARGB32Buffer m_bufImage;
    QImage m_Image;
    QRectF m_rectImage;
    QRectF m_rectZoomAreaRel{0.0, 0.0, 1.0, 1.0};

signals:
    void SigUpdate(unsigned int uiUpdateFlags);
    void SigWheel(int iDelta);
    void SigSetZoomCenter(QPointF pntCenterRel);

public slots:
    void OnSetZoomArea(QRectF fRectZoomAreaRel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace ColorModule
