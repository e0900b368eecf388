/*
 * Draws a small overview of the displayed image with the zoom area marked on it, and turns mouse
 * positions into relative image positions for the zoom centre. UpdateImage obtains the picture and
 * UpdateImageFrom scales it, converts it and stores it as the label's pixmap. Each paint first
 * recomputes m_rectImage, the place of the picture in the widget, and both coordinate conversions
 * depend on it. After Clear, mouse positions therefore map to (-1, -1) until a paint has found a
 * pixmap again.
 */
#include "gui/tools/selectivepainter/sepa_radar.h"

#include "engine/display/mp_render.h"
#include "engine/imaging/mp_resample.h"
#include "foundation/drawing.h"
#include "foundation/helper_buffers.h"
#include "foundation/helper_math.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_support.h"
#include "model/threadsafe_pixmap.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include <algorithm>

CSePa_Radar::CSePa_Radar(QWidget* parent)
    : GUI::iCBaseLabel(parent)
    , m_pParent(parent)
{
    Helper::RegisterRectFMetaType();
    SetBorder(kBorder);
    // With tracking on, move events arrive without a pressed button as well, so m_bDragging has to
    // tell a drag from mere hovering.
    setMouseTracking(true);
}

CSePa_Radar::~CSePa_Radar() = default;

void CSePa_Radar::Clear()
{
    setPixmap(QPixmap());
    m_bDragging = false;
    m_rectImage = QRect();
    // Relative coordinates: this rectangle covers the whole image.
    m_fRectZoomAeraRel = Helper::CRectF(0.0, 0.0, 1.0, 1.0);
}

void CSePa_Radar::UpdateImage()
{
    Helper::SImageDataRef source;
    if (g_pMainWindow != nullptr) {
        int w = 0, h = 0;
        unsigned short* data = g_pMainWindow->getDisplayedImage(&w, &h);
        source.Set(data, QSize(w, h));
    }
    UpdateImageFrom(source);
}

// Each early return leaves the pixmap already shown in place, so a failed update keeps the last
// good overview.
void CSePa_Radar::UpdateImageFrom(const Helper::SImageDataRef& source)
{
    const QRect contents = GetContentsRect();
    if (!source.IsValid() || contents.isEmpty())
        return;
    const QSize target = Helper::ScaleToAspect(contents.size(), source.m_Size, 0);
    // A very thin image on a small overview rounds to a side of 0: nothing to show.
    if (target.width() <= 0 || target.height() <= 0)
        return;

    Helper::CRGB48Buffer resampled;
    Helper::CARGB32Buffer argb;
    resampled.Create(target, Helper::eCP_ON_CREATE);
    argb.Create(target, Helper::eCP_ON_CREATE);
    unsigned short* rgb = resampled.HandleClearPolicy();
    unsigned int* pixels = argb.HandleClearPolicy();
    if (rgb == nullptr || pixels == nullptr)
        return;
    // Offset 0, 0 with the full source size takes in the whole image, not just a part of it.
    const int error = MP_MT_ResampleRegion(float(target.width()), float(target.height()), float(target.width()),
                                           float(source.m_Size.width()), float(source.m_Size.height()), 0.0f, 0.0f,
                                           float(source.m_Size.width()), float(source.m_Size.height()),
                                           source.m_pData, rgb);
    if (error != 0)
        return;
    MP_MT_ConvertRGB48ToARGB32(target.width(), target.height(), rgb, pixels);
    // QImage borrows this memory and does not copy it, so argb has to outlive the pixmap creation
    // below. A row is width x 4 bytes, 800 for a width of 200.
    const QImage image(reinterpret_cast<const uchar*>(pixels), target.width(), target.height(), target.width() * 4,
                       QImage::Format_ARGB32);
    const CThreadSafePixmap request = CreatePixmapThreadSafe(&image);
    if (!request.m_Pixmap.isNull())
        setPixmap(request.m_Pixmap);
}

void CSePa_Radar::UpdateImageRect()
{
    // Emptied first, so that an early return leaves a rectangle the painting and mouse code
    // recognise as nothing shown.
    m_rectImage = QRect();
    const QRect area = GetImageRect();
    const QRect pixmapRect = GetPixmapRect();
    if (area.isEmpty() || pixmapRect.isEmpty())
        return;
    const QSize size = Helper::ScaleToAspect(area.size(), pixmapRect.size(), 0);
    m_rectImage = QRect(area.topLeft(), size);
    // Half of the free space goes in front: a picture 100 wide in an area 200 wide moves right by
    // 50. The max keeps a picture larger than the area from getting a negative shift.
    m_rectImage.translate(Helper::Round(float(std::max(0, area.width() - size.width())) * 0.5f),
                          Helper::Round(float(std::max(0, area.height() - size.height())) * 0.5f));
}

QRect CSePa_Radar::RelToRadarRect(const Helper::CRectF& r) const
{
    if (m_rectImage.width() <= 1 || m_rectImage.height() <= 1)
        return QRect(QPoint(0, 0), QPoint(0, 0));
    const float w = float(m_rectImage.width());
    const float h = float(m_rectImage.height());
    const int x0 = m_rectImage.left();
    const int y0 = m_rectImage.top();
    // Each edge is rounded from its own relative position. With the picture at x 10 and 100 wide,
    // an area from 0.25 to 0.75 gives left 35 and right 85; right is one past the last covered
    // pixel, which is why paintEvent draws to right - 1.
    const int left = Helper::Round(w * float(r.x)) + x0;
    const int top = Helper::Round(h * float(r.y)) + y0;
    const int right = Helper::Round(w * float(r.x + r.width)) + x0;
    const int bottom = Helper::Round(h * float(r.y + r.height)) + y0;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QPointF CSePa_Radar::RadarToRelPos(const QPoint& p) const
{
    const QRect contents = GetContentsRect();
    if (m_rectImage.isEmpty() || contents.isEmpty())
        return QPointF(-1.0, -1.0);
    const int cw = contents.width();
    const int ch = contents.height();
    const QRect& r = m_rectImage;
    // The position is limited to the contents, not to the picture, so the margins give values
    // outside 0..1. With contents 200 wide and a picture 100 wide at x 50, p.x = 0 gives -50 / 100
    // = -0.5. Receivers of the signal have to cope with that.
    const int x = Helper::LerpInt(-r.left(), cw - 1 - r.left(), std::clamp(float(p.x()) / float(cw), 0.0f, 1.0f));
    const int y = Helper::LerpInt(-r.top(), ch - 1 - r.top(), std::clamp(float(p.y()) / float(ch), 0.0f, 1.0f));
    return QPointF(double(x) / r.width(), double(y) / r.height());
}

// Only stores the area; no repaint is requested here, so the new outline shows with the next
// paint.
void CSePa_Radar::OnSetZoomAera(const Helper::CRectF& fRectZoomAeraRel)
{
    m_fRectZoomAeraRel = fRectZoomAeraRel;
}

void CSePa_Radar::mousePressEvent(QMouseEvent* event)
{
    // The press itself already sends a centre, so a click without movement is enough to move the
    // zoom.
    m_bDragging = true;
    emit SigSetZoomCenter(RadarToRelPos(event->position().toPoint()));
    GUI::iCBaseLabel::mousePressEvent(event);
}

void CSePa_Radar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging)
        emit SigSetZoomCenter(RadarToRelPos(event->position().toPoint()));
    GUI::iCBaseLabel::mouseMoveEvent(event);
}

void CSePa_Radar::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    GUI::iCBaseLabel::mouseReleaseEvent(event);
}

void CSePa_Radar::wheelEvent(QWheelEvent* event)
{
    // Qt counts in eighths of a degree, so a usual wheel notch gives 120 or -120; the sign carries
    // the direction.
    emit SigWheel(event->angleDelta().y());
    GUI::iCBaseLabel::wheelEvent(event);
}

void CSePa_Radar::paintEvent(QPaintEvent*)
{
    // Recomputing on every paint lets the picture's place follow a resize or a new pixmap without
    // handlers of its own.
    UpdateImageRect();
    const QRect contents = GetContentsRect();
    if (m_rectImage.isEmpty() || contents.isEmpty())
        return;
    QPainter painter(this);
    // Source mode replaces the pixels below, alpha included, instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QColor background = GetBackgroundColor();
    if (background.isValid())
        painter.fillRect(contents, background);
    const QPixmap overview = pixmap();
    if (!overview.isNull())
        painter.drawPixmap(m_rectImage, overview);

    painter.setPen(QPen(QColor(255, 255, 255, 255), 1, Qt::SolidLine));
    const QRect z = RelToRadarRect(m_fRectZoomAeraRel);
    const int left = z.left(), top = z.top(), right = z.right(), bottom = z.bottom();
    // An outline needs at least 5 pixels each way. Left 35 and right 38 count as 4, so such a
    // small area is marked by a cross at its middle, which stays visible at high zoom.
    if (right - left + 1 >= 5 && bottom - top + 1 >= 5) {
        // outline from (left, top) to (right - 1, bottom - 1), both inclusive
        painter.drawLine(left, top, right - 1, top);
        painter.drawLine(right - 1, top, right - 1, bottom - 1);
        painter.drawLine(right - 1, bottom - 1, left, bottom - 1);
        painter.drawLine(left, bottom - 1, left, top);
    } else {
        GUI::DrawCross(painter, QPointF((left + right) / 2, (top + bottom) / 2), 6.0f);
    }
}
