/*
 * Scales the module's input image to a thumbnail, draws it centred in the widget and turns mouse
 * positions into relative zoom centres. UpdateImage must succeed before anything is drawn, because
 * it sets m_rectImage, the placement that painting, the frame and the mouse mapping share. A drag
 * only emits SigSetZoomCenter; the frame itself moves when OnSetZoomArea receives the new area.
 */
#include "gui/tools/colormodule/cm_radar_image.h"

#include "engine/display/mp_render.h"
#include "engine/imaging/mp_resample.h"
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/widgets/global_state.h"
#include "gui/widgets/gui_support.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace ColorModule {

CRadarImage::CRadarImage(CRadarControls* controls, QWidget* parent)
    : GUI::CBaseLabel(parent), m_pRadarControls(controls)
{
    setObjectName(QStringLiteral("RadarImage"));
    SetBorder(3.0f);
    setMouseTracking(true);
    Init();
}

CRadarImage::~CRadarImage()
{
    CleanUp();
}

// Clearing m_rectImage makes paintEvent return early and ToThumbnailPos give (-1, -1) until
// UpdateImage succeeds. The picture and its buffer are kept.
void CRadarImage::Init()
{
    m_bDragging = false;
    m_rectImage = QRectF();
    m_rectZoomAreaRel = QRectF(0.0, 0.0, 1.0, 1.0);
}

bool CRadarImage::UpdateImage()
{
    int w = 0, h = 0;
    const unsigned short* source = CColorModule::InputImage(&w, &h);
    const QSize area = contentsRect().size();
    if (source == nullptr || w <= 0 || h <= 0 || area.width() <= 0 || area.height() <= 0)
        return false;
    const QSize target = Helper::ScaleToAspect(area, QSize(w, h), 0);
    // a very thin image fits to no pixel on one side: keep the old thumbnail
    if (target.width() < 1 || target.height() < 1)
        return false;
    Helper::CRGB48Buffer small;
    small.Create(target, Helper::eCP_ON_CREATE);
    // A non-zero result means failure. Leaving here keeps the old thumbnail, since m_Image and
    // m_bufImage are still untouched.
    if (MP_MT_ResampleRegion(float(target.width()), float(target.height()), float(target.width()), float(w), float(h),
                             0.0f, 0.0f, float(w), float(h), source, small.HandleClearPolicy()) != 0)
        return false;
    // m_Image uses the memory of m_bufImage without copying it, so it is dropped before Create may
    // replace that memory.
    m_Image = QImage();
    m_bufImage.Create(target, Helper::eCP_ON_CREATE);
    MP_MT_ConvertRGB48ToARGB32(target.width(), target.height(), small.GetRawData(), m_bufImage.HandleClearPolicy());
    m_Image = QImage(reinterpret_cast<uchar*>(m_bufImage.GetRawData()), target.width(), target.height(),
                     4 * target.width(), QImage::Format_RGB32);
    const QRectF drawing = GetImageRectF();
    if (drawing.width() <= 0.0 || drawing.height() <= 0.0 || m_Image.isNull()) {
        m_rectImage = QRectF();
    } else {
        const QSizeF fitted = Helper::ScaleToAspectF(drawing.size(), QSizeF(m_Image.size()), 0);
        // Centres the picture: in a drawing area 300 wide, a fitted width of 200 leaves 100, so
        // the left edge moves in by 50.
        m_rectImage = QRectF(drawing.left() + (drawing.width() - fitted.width()) * 0.5,
                             drawing.top() + (drawing.height() - fitted.height()) * 0.5, fitted.width(), fitted.height());
    }
    small.Destroy();
    return true;
}

void CRadarImage::CleanUp()
{
    GUI::LogLine(QStringLiteral("ColorModule::CRadarImage::CleanUp()"));
    // The QImage goes before the pixels it points to. m_rectImage stays, so a later paint still
    // draws the background and the frame.
    m_Image = QImage();
    m_bufImage.Destroy();
}

void CRadarImage::OnSetZoomArea(QRectF fRectZoomAreaRel)
{
    m_rectZoomAreaRel = fRectZoomAreaRel;
    update();
}

QPointF CRadarImage::ToThumbnailPos(const QPointF& p) const
{
    const QRectF contents = GetContentsRectF();
    if (m_rectImage.width() <= 0.0 || m_rectImage.height() <= 0.0 || contents.width() <= 0.0 ||
        contents.height() <= 0.0)
        return QPointF(-1.0, -1.0);
    // Limits the position to the contents, not to the thumbnail, so results may leave 0..1: with
    // the thumbnail at 50, 200 wide, in contents 300 wide, x = 0 gives -0.25 and x = 300 gives
    // 1.25.
    const double x = std::clamp(p.x(), 0.0, contents.width());
    const double y = std::clamp(p.y(), 0.0, contents.height());
    return QPointF((x - m_rectImage.left()) / m_rectImage.width(), (y - m_rectImage.top()) / m_rectImage.height());
}

QRectF CRadarImage::ZoomFrame() const
{
    // The negated test also catches a NaN size.
    if (!(m_rectImage.width() > 1.0 && m_rectImage.height() > 1.0))
        return QRectF();
    // One pixel less per side keeps the one-pixel outline within the thumbnail. A thumbnail at 10,
    // 201 wide, with a zoom area from 0.25 to 0.75 gives a frame from 60 to 160.
    const QRectF q(m_rectImage.topLeft(), m_rectImage.size() - QSizeF(1.0, 1.0));
    const QPointF a(q.left() + q.width() * m_rectZoomAreaRel.left(), q.top() + q.height() * m_rectZoomAreaRel.top());
    const QPointF b(q.left() + q.width() * m_rectZoomAreaRel.right(),
                    q.top() + q.height() * m_rectZoomAreaRel.bottom());
    return QRectF(a, b);
}

void CRadarImage::paintEvent(QPaintEvent* /*event*/)
{
    const QRect contents = contentsRect();
    if (contents.width() <= 0 || contents.height() <= 0 || m_rectImage.width() <= 0.0 || m_rectImage.height() <= 0.0)
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(contents, GUI::GetBackgroundColor());
    if (!m_Image.isNull())
        painter.drawImage(m_rectImage, m_Image);
    painter.setPen(QPen(Qt::white, 1.0, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    const QRectF z = ZoomFrame();
    // At high zoom the frame would shrink to a dot; below 5 pixels on either side a cross marks
    // its centre instead.
    if (z.width() >= 5.0 && z.height() >= 5.0)
        painter.drawRect(z);
    else
        GUI::DrawCross(painter, z.center(), 6.0f);
}

void CRadarImage::mousePressEvent(QMouseEvent* event)
{
    // The button is not checked, so a press of any button starts a drag and already moves the
    // centre.
    m_bDragging = true;
    emit SigSetZoomCenter(ToThumbnailPos(event->position()));
    emit SigUpdate(0);
    GUI::CBaseLabel::mousePressEvent(event);
}

void CRadarImage::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking delivers moves without a pressed button too; the flag keeps those from
    // shifting the view.
    if (m_bDragging) {
        emit SigSetZoomCenter(ToThumbnailPos(event->position()));
        emit SigUpdate(0);
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CRadarImage::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CRadarImage::wheelEvent(QWheelEvent* event)
{
    // the delta goes on unchanged; the image view decides what it means
    emit SigWheel(event->angleDelta().y());
    GUI::CBaseLabel::wheelEvent(event);
}

} // namespace ColorModule
