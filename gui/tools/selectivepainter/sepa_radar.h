#pragma once
// The selective painter's overview: the whole displayed image fitted into the
// label, with the part the image view shows outlined. Pressing or dragging
// moves the view's zoom centre, the wheel zooms the view. GUI thread only.

#include "foundation/helper_rectf.h"
#include "foundation/pixel_layouts.h"
#include "gui/widgets/gui_labels.h"

#include <QPointF>
#include <QRect>

class CSePa_Radar : public GUI::iCBaseLabel
{
    Q_OBJECT

public:
    static constexpr int kBorder = 3;

    explicit CSePa_Radar(QWidget* parent = nullptr);
    ~CSePa_Radar() override;

    void Clear();
    // Rebuilds the overview from the main window's displayed image.
    void UpdateImage();
    // The same from a given 16-bit RGB image. An invalid image, an empty label
    // or an overview side that would round to 0 keep the previous overview.
    void UpdateImageFrom(const Helper::SImageDataRef& source);
    void UpdateImageRect();
    QRect RelToRadarRect(const Helper::CRectF& rectRel) const;
    QPointF RadarToRelPos(const QPoint& position) const;

    const QRect& GetImageRectOnRadar() const { return m_rectImage; }
    const Helper::CRectF& GetZoomAeraRel() const { return m_fRectZoomAeraRel; }
    bool IsDragging() const { return m_bDragging; }

signals:
    void SigSetZoomCenter(const QPointF& rfPntCenterRel);
    void SigWheel(int iDelta);
    void SigUpdate(quint32 flags);

public slots:
    void OnSetZoomAera(const Helper::CRectF& fRectZoomAeraRel);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_pParent = nullptr;
    bool m_bDragging = false;
    QRect m_rectImage;
    Helper::CRectF m_fRectZoomAeraRel{0.0, 0.0, 1.0, 1.0};
};
